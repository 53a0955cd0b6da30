#include "recordcadence.h"

namespace station {

std::optional<RecordCadence> parseRecordCadence(const QString &text)
{
    if (text == QLatin1String("pass"))
        return RecordCadence{RecordCadence::Kind::EveryPass, 0};
    if (text == QLatin1String("mean"))
        return RecordCadence{RecordCadence::Kind::EveryMean, 0};
    bool whole = false;
    const int seconds = text.toInt(&whole);
    // Digits only: no sign, no blanks.
    if (!whole || seconds < 1 || seconds > LongestRecordInterval || !text.front().isDigit())
        return std::nullopt;
    return RecordCadence{RecordCadence::Kind::EverySeconds, seconds};
}

QString recordCadenceText(const RecordCadence &cadence)
{
    switch (cadence.kind) {
    case RecordCadence::Kind::EveryPass:
        return QStringLiteral("pass");
    case RecordCadence::Kind::EveryMean:
        return QStringLiteral("mean");
    case RecordCadence::Kind::EverySeconds:
        break;
    }
    return QString::number(cadence.seconds);
}

} // namespace station
