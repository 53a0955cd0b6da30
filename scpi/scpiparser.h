#pragma once

#include "scpierror.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace station::scpi {

// One parameter of a command as it was typed: a decimal number with its suffix (12.3, 5 V,
// #HA5), character data (ON, MIN, CEL) or a quoted string.
struct Parameter
{
    enum class Kind { Number, Word, String };
    Kind kind = Kind::Word;
    double number = 0;
    QString text;  // a word in capitals, a number's suffix in capitals, a string's content
    QString typed; // as the client wrote it, for an error's text
};

// A command of a message: its header's path with the one before it resolved (SCPI's ";" rule),
// in capitals; a common command is its one node, such as *IDN.
struct MessageUnit
{
    QStringList path;
    bool query = false;
    QList<Parameter> parameters;
    QString header; // as typed
};

using ParsedUnit = std::variant<MessageUnit, ScpiError>;

// The units of a program message (a line without its line end), in order; one that cannot be
// read gives its error in its place, and nothing after it is read.
std::vector<ParsedUnit> parseMessage(const QByteArray &line);

// A number parameter's value in unit (V, or empty for a plain number): the suffix may be the unit
// with a prefix (MV, KV); words names the character data that stand for a number (MIN, MAX).
double numberOf(const Parameter &parameter, const QString &unit, const QList<std::pair<QString, double>> &words = {});
// A whole number from low to high, in decimal or as #H, #Q or #B.
int wholeNumberOf(const Parameter &parameter, int low, int high);
// ON, OFF, 1 or 0.
bool booleanOf(const Parameter &parameter);
// One of the words, each given in SCPI's form of capitals for the short form (CELsius): the long
// form or the short is taken. Gives the word as it stands in the list.
QString wordOf(const Parameter &parameter, const QStringList &words);

// A number as an answer: as few digits as give it back, 9.9E+37 and the like in SCPI's form.
QByteArray numberAnswer(double value);

} // namespace station::scpi
