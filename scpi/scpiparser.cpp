#include "scpiparser.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace station::scpi {

namespace {

[[noreturn]] void fail(ErrorCode code, const QString &detail)
{
    throw ScpiError{code, detail};
}

bool isMnemonic(QStringView text)
{
    static const QRegularExpression mnemonic(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return mnemonic.match(text).hasMatch();
}

// The message cut at each ";" that is not in a string; an open string is a fault of its unit.
QStringList unitTexts(const QString &line, bool &openString)
{
    QStringList units;
    QString current;
    QChar quote;
    for (const QChar c : line) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char(';')) {
            units << current;
            current.clear();
        } else {
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                quote = c;
            current += c;
        }
    }
    units << current;
    openString = !quote.isNull();
    return units;
}

QStringList parameterTexts(const QString &text)
{
    QStringList parameters;
    QString current;
    QChar quote;
    for (const QChar c : text) {
        if (quote.isNull() && c == QLatin1Char(',')) {
            parameters << current.trimmed();
            current.clear();
            continue;
        }
        if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\'')))
            quote = c;
        else if (c == quote)
            quote = QChar();
        current += c;
    }
    parameters << current.trimmed();
    return parameters;
}

Parameter parameterOf(const QString &typed)
{
    static const QRegularExpression decimal(
        QStringLiteral("^([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)\\s*([A-Za-z]*)$"));
    static const QRegularExpression based(QStringLiteral("^#([HhQqBb])([0-9A-Za-z]+)$"));
    Parameter parameter;
    parameter.typed = typed;
    if (typed.isEmpty())
        fail(ErrorCode::MissingParameter, QStringLiteral("a parameter between commas is empty"));
    const QChar first = typed.front();
    if (first == QLatin1Char('"') || first == QLatin1Char('\'')) {
        if (typed.size() < 2 || typed.back() != first)
            fail(ErrorCode::InvalidStringData, typed);
        parameter.kind = Parameter::Kind::String;
        parameter.text = typed.mid(1, typed.size() - 2).replace(QString(2, first), QString(first));
        return parameter;
    }
    if (const QRegularExpressionMatch match = decimal.match(typed); match.hasMatch()) {
        parameter.kind = Parameter::Kind::Number;
        parameter.number = QLocale::c().toDouble(match.captured(1));
        parameter.text = match.captured(2).toUpper();
        return parameter;
    }
    if (const QRegularExpressionMatch match = based.match(typed); match.hasMatch()) {
        const QChar base = match.captured(1).toUpper().front();
        bool ok = false;
        const qlonglong value = match.captured(2).toLongLong(&ok, base == QLatin1Char('H') ? 16 : base == QLatin1Char('Q') ? 8 : 2);
        if (!ok)
            fail(ErrorCode::NumericDataError, typed);
        parameter.kind = Parameter::Kind::Number;
        parameter.number = double(value);
        return parameter;
    }
    if (isMnemonic(typed)) {
        parameter.kind = Parameter::Kind::Word;
        parameter.text = typed.toUpper();
        return parameter;
    }
    if (first.isDigit() || first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('.'))
        fail(ErrorCode::NumericDataError, typed);
    fail(ErrorCode::SyntaxError, typed);
}

// One unit, its path resolved against the one before it.
MessageUnit unitOf(const QString &text, QStringList &current)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && !trimmed.at(end).isSpace())
        ++end;
    MessageUnit unit;
    unit.header = trimmed.left(end);
    QString header = unit.header;
    if (header.endsWith(QLatin1Char('?'))) {
        unit.query = true;
        header.chop(1);
    }
    if (header.startsWith(QLatin1Char('*'))) {
        if (!isMnemonic(QStringView(header).mid(1)))
            fail(ErrorCode::SyntaxError, unit.header);
        unit.path = QStringList{header.toUpper()};
    } else {
        const bool rooted = header.startsWith(QLatin1Char(':'));
        const QStringList nodes = (rooted ? header.mid(1) : header).split(QLatin1Char(':'));
        for (const QString &node : nodes) {
            if (!isMnemonic(node))
                fail(ErrorCode::SyntaxError, unit.header);
        }
        unit.path = rooted ? QStringList() : current;
        for (const QString &node : nodes)
            unit.path << node.toUpper();
        current = unit.path.mid(0, unit.path.size() - 1);
    }
    const QString rest = trimmed.mid(end).trimmed();
    if (!rest.isEmpty()) {
        for (const QString &typed : parameterTexts(rest))
            unit.parameters << parameterOf(typed);
    }
    return unit;
}

// The factor of a prefix to a unit's symbol, as SCPI's suffixes write it (M is milli, MA mega).
std::optional<double> prefixFactor(const QString &prefix)
{
    if (prefix.isEmpty())
        return 1.0;
    if (prefix == QLatin1String("M"))
        return 1e-3;
    if (prefix == QLatin1String("K"))
        return 1e3;
    if (prefix == QLatin1String("U"))
        return 1e-6;
    return std::nullopt;
}

} // namespace

std::vector<ParsedUnit> parseMessage(const QByteArray &line)
{
    std::vector<ParsedUnit> units;
    bool openString = false;
    const QStringList texts = unitTexts(QString::fromLatin1(line), openString);
    QStringList current;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts.at(i).trimmed().isEmpty()) {
            // Nothing at all, or a ";" that ends the message, is no command.
            if (texts.size() == 1 || i == texts.size() - 1)
                break;
            units.emplace_back(ScpiError{ErrorCode::SyntaxError, QStringLiteral("an empty command between ;")});
            break;
        }
        if (openString && i == texts.size() - 1) {
            units.emplace_back(ScpiError{ErrorCode::InvalidStringData, QStringLiteral("a string is not closed")});
            break;
        }
        try {
            units.emplace_back(unitOf(texts.at(i), current));
        } catch (const ScpiError &error) {
            units.emplace_back(error);
            break;
        }
    }
    return units;
}

double numberOf(const Parameter &parameter, const QString &unit, const QList<std::pair<QString, double>> &words)
{
    if (parameter.kind == Parameter::Kind::Word) {
        for (const auto &[word, value] : words) {
            if (word == parameter.text)
                return value;
        }
        fail(ErrorCode::IllegalParameterValue, parameter.typed);
    }
    if (parameter.kind != Parameter::Kind::Number)
        fail(ErrorCode::DataTypeError, parameter.typed);
    if (parameter.text.isEmpty())
        return parameter.number;
    if (!unit.isEmpty() && parameter.text.endsWith(unit)) {
        if (const std::optional<double> factor = prefixFactor(parameter.text.chopped(unit.size())))
            return parameter.number * *factor;
    }
    fail(ErrorCode::InvalidSuffix, parameter.typed);
}

int wholeNumberOf(const Parameter &parameter, int low, int high)
{
    const double value = numberOf(parameter, {});
    if (value != std::floor(value) || value < low || value > high)
        fail(ErrorCode::DataOutOfRange, QStringLiteral("%1: a whole number from %2 to %3").arg(parameter.typed).arg(low).arg(high));
    return int(value);
}

bool booleanOf(const Parameter &parameter)
{
    if (parameter.kind == Parameter::Kind::Word && (parameter.text == QLatin1String("ON") || parameter.text == QLatin1String("OFF")))
        return parameter.text == QLatin1String("ON");
    if (parameter.kind == Parameter::Kind::Number && parameter.text.isEmpty() && (parameter.number == 0 || parameter.number == 1))
        return parameter.number == 1;
    fail(ErrorCode::IllegalParameterValue, QStringLiteral("%1: ON, OFF, 1 or 0").arg(parameter.typed));
}

QString wordOf(const Parameter &parameter, const QStringList &words)
{
    if (parameter.kind != Parameter::Kind::Word)
        fail(ErrorCode::DataTypeError, parameter.typed);
    for (const QString &word : words) {
        QString shortForm;
        for (const QChar c : word) {
            if (c.isUpper() || c.isDigit())
                shortForm += c;
        }
        if (parameter.text == shortForm || parameter.text == word.toUpper())
            return word;
    }
    fail(ErrorCode::IllegalParameterValue, parameter.typed);
}

QByteArray numberAnswer(double value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("9.91E+37");
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest).toUpper();
}

} // namespace station::scpi
