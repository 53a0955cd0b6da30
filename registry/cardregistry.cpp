#include "cardregistry.h"

#include <iterator>

namespace station {

namespace {

template<typename Pass, Pass (*of)(const QJsonObject &)>
CardReading readingOfMessage(const QJsonObject &message)
{
    return of(message);
}

template<typename Pass, Pass (*of)(const QStringList &)>
CardReading readingOfRow(const QStringList &row)
{
    return of(row);
}

const ReadingKind *readingKind(Program program)
{
    static const ReadingKind temperature{temperatureLayout(), temperatureMessageKeys(), QStringLiteral("celsius"),
                                         &readingOfMessage<TemperaturePass, &temperaturePassOf>,
                                         &readingOfRow<TemperaturePass, &temperaturePassOfRow>};
    static const ReadingKind volts{voltLayout(), voltMessageKeys(), QStringLiteral("volts"), &readingOfMessage<VoltPass, &voltPassOf>,
                                   &readingOfRow<VoltPass, &voltPassOfRow>};
    switch (program) {
    case Program::RT2045:
        return &temperature;
    case Program::RT2047:
        return &volts;
    default:
        return nullptr;
    }
}

} // namespace

const QList<CardEntry> &cardEntries()
{
    static const QList<CardEntry> entries = [] {
        QList<CardEntry> list;
        for (qsizetype at = 0; at < qsizetype(std::size(ListedPrograms)); ++at) {
            const ListedProgram &listed = ListedPrograms[at];
            const auto program = static_cast<Program>(at);
            list << CardEntry{program, QString::fromUtf8(listed.program), QString::fromUtf8(listed.name),
                              QString::fromUtf8(listed.drives), readingKind(program)};
        }
        return list;
    }();
    return entries;
}

const CardEntry &cardEntry(Program program)
{
    return cardEntries().at(static_cast<qsizetype>(program));
}

QString ReadingKind::valueUnit() const
{
    for (const MessageKey &key : keys)
        if (key.key == valueKey)
            return key.unit;
    return {};
}

const CardEntry *cardNamed(QStringView name)
{
    for (const CardEntry &entry : cardEntries())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

QString cardName(Program program)
{
    return cardEntry(program).name;
}

QStringList cardNames()
{
    QStringList names;
    for (const CardEntry &entry : cardEntries())
        names << entry.name;
    return names;
}

} // namespace station
