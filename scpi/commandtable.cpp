#include "commandtable.h"

namespace station::scpi {

void CommandTable::add(const QString &header, Form form, int fewest, int most, Run run)
{
    Entry entry{{}, form, fewest, most, std::move(run)};
    QString mnemonic;
    bool optional = false;
    int depth = 0;
    const auto flush = [&] {
        if (mnemonic.isEmpty())
            return;
        QString shortForm;
        for (const QChar c : mnemonic) {
            if (!c.isLower())
                shortForm += c;
        }
        entry.nodes.push_back({shortForm, mnemonic.toUpper(), optional});
        mnemonic.clear();
    };
    for (const QChar c : header) {
        if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']')) {
            flush();
            --depth;
        } else if (c == QLatin1Char(':')) {
            flush();
        } else {
            if (mnemonic.isEmpty())
                optional = depth > 0;
            mnemonic += c;
        }
    }
    flush();
    m_entries.push_back(std::move(entry));
}

bool CommandTable::matches(const std::vector<Node> &nodes, size_t node, const QStringList &path, qsizetype at)
{
    if (node == nodes.size())
        return at == path.size();
    const Node &here = nodes[node];
    if (at < path.size() && (path.at(at) == here.shortForm || path.at(at) == here.longForm)
        && matches(nodes, node + 1, path, at + 1))
        return true;
    return here.optional && matches(nodes, node + 1, path, at);
}

void CommandTable::run(const MessageUnit &unit, QByteArrayList &answers) const
{
    const Form form = unit.query ? Form::Query : Form::Command;
    for (const Entry &entry : m_entries) {
        if (entry.form != form || !matches(entry.nodes, 0, unit.path, 0))
            continue;
        const int given = int(unit.parameters.size());
        if (given > entry.most)
            throw ScpiError{ErrorCode::ParameterNotAllowed,
                            QStringLiteral("%1 takes %2").arg(unit.header).arg(entry.most == 0 ? QStringLiteral("none")
                                                                                               : QString::number(entry.most))};
        if (given < entry.fewest)
            throw ScpiError{ErrorCode::MissingParameter, unit.header};
        entry.run(Call{unit, answers});
        return;
    }
    throw ScpiError{ErrorCode::UndefinedHeader, unit.header};
}

} // namespace station::scpi
