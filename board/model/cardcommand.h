#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace station::board {

// A command line of the board's standard input: its first word and the words after it.
class CardCommand
{
public:
    explicit CardCommand(const QString &line);

    const QString &keyword() const { return m_keyword; }
    const QStringList &arguments() const { return m_arguments; }
    // The one argument as a number ("25.5" or "25,5") within min..max. Empty when it is missing
    // or no number; empty too when it is not finite or outside the limits, and *refusal says so.
    std::optional<double> number(double min, double max, QString *refusal) const;
    // The argument at index as a whole number in min..max; empty otherwise.
    std::optional<int> wholeNumber(qsizetype index, int min, int max) const;

private:
    QString m_keyword;
    QStringList m_arguments;
};

// Eight bits, bit 0 first, as "1 0 1 0 0 1 0 1"; on and off name the two states.
QString bitRow(std::uint8_t value, QChar on = QLatin1Char('1'), QChar off = QLatin1Char('0'));
// A number with at most `decimals` decimals and a point, trailing zeros dropped: 12.3, 5, -0.25.
QString decimalText(double value, int decimals);

} // namespace station::board
