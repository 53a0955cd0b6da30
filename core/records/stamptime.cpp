#include "stamptime.h"

#include <optional>

namespace station {

namespace {

// The digits at from as a number, or -1 where one is not a digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The time the programs write, 2026-03-02T09:00:00.000+01:00 (or Z for UTC), read without the
// general parser, which is most of the cost of a row; anything else is left to it.
std::optional<QDateTime> writtenTime(QStringView text)
{
    const bool utc = text.size() == 24 && text[23] == u'Z';
    if (!utc && text.size() != 29)
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':' || text[19] != u'.')
        return std::nullopt;
    int offset = 0;
    if (!utc) {
        const char16_t sign = text[23].unicode();
        const int hours = digitsAt(text, 24, 2);
        const int minutes = digitsAt(text, 27, 2);
        if ((sign != u'+' && sign != u'-') || text[26] != u':' || hours < 0 || minutes < 0 || minutes > 59)
            return std::nullopt;
        offset = (sign == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2), digitsAt(text, 20, 3));
    if (!date.isValid() || !time.isValid() || digitsAt(text, 0, 4) < 0)
        return std::nullopt;
    return utc ? QDateTime(date, time, Qt::UTC) : QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

} // namespace

QDateTime stampTime(const QString &field)
{
    if (const std::optional<QDateTime> written = writtenTime(field))
        return *written;
    return QDateTime::fromString(field, Qt::ISODateWithMs);
}

} // namespace station
