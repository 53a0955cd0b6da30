#include "messagecheck.h"

#include "cardregistry.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>
#include <initializer_list>

namespace station {

namespace {

// The largest integer a JSON number holds exactly.
constexpr double LargestSeq = 9007199254740991.0;
// Volts, degrees and seconds far beyond what any card shows: a number past them is made up.
constexpr double LargestMagnitude = 1e6;
constexpr qsizetype LongestText = 64;

enum class Kind { Integer, Number, Bool, Time, Choice, Text, IntegerOrText };
enum class Need { Required, Optional };

struct Field
{
    const char *key;
    Kind kind;
    Need need = Need::Required;
    double low = -LargestMagnitude;
    double high = LargestMagnitude;
    std::initializer_list<const char *> choices = {};
};

bool isTime(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,6})?(Z|[+-]\d\d:\d\d)?$)"));
    return text.size() <= 40 && pattern.match(text).hasMatch();
}

bool isPlainText(const QString &text)
{
    if (text.size() > LongestText)
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    // A spreadsheet takes a cell that starts so for a formula.
    return text.isEmpty() || !QStringLiteral("=+-@\t\r").contains(text.front());
}

QString fieldProblem(const Field &field, const QJsonValue &value)
{
    // The key's text only for a problem: most messages have none.
    const auto problem = [&field](const char *what) { return QStringLiteral("%1 %2").arg(QLatin1String(field.key), QLatin1String(what)); };
    if (value.isUndefined() || value.isNull())
        return field.need == Need::Required ? problem("is missing") : QString();
    switch (field.kind) {
    case Kind::Integer:
    case Kind::Number: {
        if (!value.isDouble())
            return problem("is not a number");
        const double number = value.toDouble();
        if (!std::isfinite(number) || number < field.low || number > field.high)
            return problem("is out of range");
        if (field.kind == Kind::Integer && number != std::floor(number))
            return problem("is not a whole number");
        return {};
    }
    case Kind::Bool:
        return value.isBool() ? QString() : problem("is not true or false");
    case Kind::Time:
        return value.isString() && isTime(value.toString()) ? QString() : problem("is not a time");
    case Kind::Choice:
        for (const char *choice : field.choices) {
            if (value.toString() == QLatin1String(choice) && value.isString())
                return {};
        }
        return problem("is none of its values");
    case Kind::IntegerOrText:
        if (value.isDouble())
            return fieldProblem(Field{field.key, Kind::Integer, field.need, field.low, field.high}, value);
        [[fallthrough]];
    case Kind::Text:
        return value.isString() && isPlainText(value.toString()) ? QString() : problem("is not a short plain text");
    }
    return {};
}

QString fieldsProblem(std::initializer_list<Field> fields, const QJsonObject &message)
{
    for (const Field &field : fields) {
        if (const QString problem = fieldProblem(field, message.value(QLatin1String(field.key))); !problem.isEmpty())
            return problem;
    }
    return {};
}

const Field Seq{"seq", Kind::Integer, Need::Required, 1, LargestSeq};
const Field Time{"time", Kind::Time};
const Field Seconds{"seconds", Kind::Number, Need::Required, 0, LargestMagnitude};
const Field Byte{"byte", Kind::Integer, Need::Required, 0, 255};

} // namespace

bool isClassProgram(const QString &program)
{
    return cardNamed(program) != nullptr;
}

QString messageProblem(const QString &program, MessageKind kind, const QJsonObject &message)
{
    switch (kind) {
    case MessageKind::State:
        return fieldsProblem({{"online", Kind::Bool}, {"since", Kind::Time, Need::Optional}}, message);
    case MessageKind::Reading: {
        const CardEntry *card = cardNamed(program);
        if (card && card->program == Program::RT2047)
            return fieldsProblem({Seq, Time, Seconds, Byte,
                                  {"range_v", Kind::Number, Need::Required, 1e-3, 1000},
                                  {"volts", Kind::Number, Need::Required, 0, LargestMagnitude},
                                  {"display", Kind::Number, Need::Optional, 0, LargestMagnitude}},
                                 message);
        if (card && card->program == Program::RT2045)
            return fieldsProblem({Seq, Time, Seconds, Byte,
                                  {"mode", Kind::Choice, Need::Required, 0, 0, {"termometro", "termostato"}},
                                  {"celsius", Kind::Number, Need::Required, -64, 63.5},
                                  // Null until the mode's first block is averaged.
                                  {"shown_celsius", Kind::Number, Need::Optional},
                                  {"shown_fahrenheit", Kind::Number, Need::Optional},
                                  {"shown_kelvin", Kind::Number, Need::Optional},
                                  {"threshold_c", Kind::Number, Need::Optional},
                                  {"relay", Kind::Bool, Need::Optional}},
                                 message);
        return QStringLiteral("%1 sends no readings").arg(program);
    }
    case MessageKind::Event:
        return fieldsProblem({Seq, Time,
                              {"read_b", Kind::Integer, Need::Optional, 0, 255},
                              {"write_a", Kind::Integer, Need::Optional, 0, 255},
                              {"lamps", Kind::Integer, Need::Optional, 0, 255},
                              {"digit", Kind::IntegerOrText, Need::Optional, 0, 255},
                              {"show", Kind::Text, Need::Optional},
                              {"volts", Kind::Number, Need::Optional}},
                             message);
    }
    return {};
}

} // namespace station
