#include "cardcommand.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace station::board {

CardCommand::CardCommand(const QString &line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    m_arguments = line.split(blanks, Qt::SkipEmptyParts);
    if (!m_arguments.isEmpty())
        m_keyword = m_arguments.takeFirst().toLower();
}

std::optional<double> CardCommand::number() const
{
    if (m_arguments.size() != 1)
        return std::nullopt;
    // A comma is taken as well: users of an Italian keyboard type 25,5.
    QString text = m_arguments.first();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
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
