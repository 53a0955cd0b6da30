#include "cardcommand.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace station::board {

CardCommand::CardCommand(const QString &line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    m_arguments = line.split(blanks, Qt::SkipEmptyParts);
    if (!m_arguments.isEmpty())
        m_keyword = m_arguments.takeFirst().toLower();
}

std::optional<double> CardCommand::number(double min, double max, QString *refusal) const
{
    refusal->clear();
    if (m_arguments.size() != 1)
        return std::nullopt;
    // A comma is taken as well: users of an Italian keyboard type 25,5.
    QByteArray text = m_arguments.first().toLatin1();
    text.replace(',', '.');
    if (text.startsWith('+'))
        text.remove(0, 1);
    // from_chars: the same in every locale, and it tells a number too large from no number.
    double value = 0;
    const char *end = text.constData() + text.size();
    const auto [stop, failure] = std::from_chars(text.constData(), end, value);
    if (stop != end || (failure != std::errc() && failure != std::errc::result_out_of_range))
        return std::nullopt;
    if (failure == std::errc::result_out_of_range || !std::isfinite(value) || value < min || value > max) {
        *refusal = QStringLiteral("%1 non accettato: il valore va da %2 a %3; nulla è cambiato")
                       .arg(m_arguments.first(), decimalText(min, 2), decimalText(max, 2));
        return std::nullopt;
    }
    return value;
}

std::optional<int> CardCommand::wholeNumber(qsizetype index, int min, int max) const
{
    if (index >= m_arguments.size())
        return std::nullopt;
    bool ok = false;
    const int value = m_arguments.at(index).toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

QString bitRow(std::uint8_t value, QChar on, QChar off)
{
    QString row;
    for (int bit = 0; bit < 8; ++bit) {
        if (bit > 0)
            row += QLatin1Char(' ');
        row += (value >> bit) & 1 ? on : off;
    }
    return row;
}

QString decimalText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace station::board
