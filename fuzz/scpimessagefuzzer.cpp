// A SCPI client's line, whatever its bytes: the parser and a command table take it without fault,
// every error it queues reads back as a number and a quoted text, and every number answered reads back.
#include "commandtable.h"

#include "fuzzinput.h"

#include <QLocale>

#include <cmath>

using station::fuzz::require;
using namespace station::scpi;

namespace {

// A table with the shapes of the instrument's commands: optional nodes, each kind of parameter.
const CommandTable &table()
{
    static const CommandTable commands = [] {
        CommandTable made;
        made.add(QStringLiteral("*IDN"), Form::Query, 0, 0, [](const Call &call) { call.answer("Station"); });
        made.add(QStringLiteral("[SOURce:]VOLTage[:LEVel][:IMMediate][:AMPLitude]"), Form::Command, 1, 1, [](const Call &call) {
            call.answer(numberAnswer(numberOf(call.parameter(0), QStringLiteral("V"), {{QStringLiteral("MAX"), 25.5}})));
        });
        made.add(QStringLiteral("SOURce:DIGital:DATA"), Form::Command, 1, 1,
                 [](const Call &call) { call.answer(QByteArray::number(wholeNumberOf(call.parameter(0), 0, 255))); });
        made.add(QStringLiteral("OUTPut[:STATe]"), Form::Command, 1, 1,
                 [](const Call &call) { call.answer(booleanOf(call.parameter(0)) ? "1" : "0"); });
        made.add(QStringLiteral("UNIT:TEMPerature"), Form::Command, 1, 1, [](const Call &call) {
            call.answer(wordOf(call.parameter(0), {QStringLiteral("C"), QStringLiteral("CEL"), QStringLiteral("K")}).toUtf8());
        });
        return made;
    }();
    return commands;
}

void requireErrorEntry(const QByteArray &entry)
{
    const qsizetype comma = entry.indexOf(',');
    require(comma > 0 && entry.endsWith('"') && entry.at(comma + 1) == '"');
    bool number = false;
    entry.left(comma).toInt(&number);
    require(number);
    // Quotes inside the text are doubled: an odd number of them in all is one that ends it early.
    require(entry.count('"') % 2 == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    ErrorQueue errors;
    QByteArrayList answers;
    for (const ParsedUnit &parsed : parseMessage(line)) {
        if (const ScpiError *error = std::get_if<ScpiError>(&parsed)) {
            errors.push(*error);
            break;
        }
        try {
            table().run(std::get<MessageUnit>(parsed), answers);
        } catch (const ScpiError &error) {
            errors.push(error);
        }
    }
    for (const QByteArray &answer : answers) {
        bool number = false;
        const double value = QLocale::c().toDouble(QString::fromLatin1(answer), &number);
        require(!number || std::isfinite(value) || answer == "9.91E+37");
    }
    require(errors.count() <= ErrorQueue::Capacity);
    while (errors.count() > 0)
        requireErrorEntry(errors.pop());
    require(errors.pop() == "0,\"No error\"");
    return 0;
}
