#pragma once

#include "cardrecords.h"
#include "programlist.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace station {

// What a measuring card's passes are on record: the columns of its CSV, the keys of its class
// messages, and its pass as a message or a row tells it.
struct ReadingKind
{
    RecordLayout layout;
    QList<MessageKey> keys;
    QString valueKey; // the key of the value a chart draws, the name of its channel elsewhere too
    CardReading (*ofMessage)(const QJsonObject &message);
    CardReading (*ofRow)(const QStringList &row);

    // The unit of the value a chart draws ("°C", "V").
    QString valueUnit() const;
};

// A card of the board and the program that drives it.
struct CardEntry
{
    Program program;
    QString name;    // "rt2045": the program's file, the board's card, the class's topics
    QString caption; // "RT2045", as the captions write it
    QString drives;  // what the program drives, as its --help says it
    const ReadingKind *reading = nullptr; // null for a card whose program sends events, not readings
};

// Every card, in the order of programs.list.
const QList<CardEntry> &cardEntries();
const CardEntry &cardEntry(Program program);
// The card of that name, or null.
const CardEntry *cardNamed(QStringView name);
QString cardName(Program program);
QStringList cardNames();

} // namespace station
