#include "clirequest.h"

#include "cardregistry.h"
#include "supplyvolts.h"
#include "voltmeter.h"

#include <cmath>

namespace station::cli {

namespace {

constexpr int MaxSamples = 10000;
constexpr double LongestReplyTimeout = 3600;

UsageError usage(const QString &message)
{
    return UsageError{message};
}

// A whole number written in decimal, or in hexadecimal after 0x.
std::optional<long long> wholeNumber(const QString &text)
{
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? text.mid(2) : text;
    if (digits.isEmpty() || !digits.at(0).isLetterOrNumber())
        return std::nullopt; // no sign, no blank
    const long long value = digits.toLongLong(&ok, hex ? 16 : 10);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

// A decimal point or, as typed on an Italian keyboard and as the board's console takes it, a comma.
std::optional<double> decimalNumber(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// value parsed as a whole number from low to high, or why not.
std::variant<int, UsageError> wholeIn(const QString &what, const QString &text, long long low, long long high,
                                      const QString &forms)
{
    const std::optional<long long> value = wholeNumber(text);
    if (!value || *value < low || *value > high)
        return usage(QStringLiteral("%1 va da %2 a %3%4, non \"%5\"").arg(what).arg(low).arg(high).arg(forms, text));
    return static_cast<int>(*value);
}

struct Command
{
    QString card;
    QString verb;
    Action action;
    int arguments; // after the verb
    QString synopsis;
};

// A card's command, its synopsis after the card's name and the verb.
Command command(Program program, const char *verb, Action action, int arguments, const char *rest = "")
{
    const QString card = cardName(program);
    const QString said = QLatin1String(verb);
    return Command{card, said, action, arguments, QStringLiteral("%1 %2%3").arg(card, said, QLatin1String(rest))};
}

const QList<Command> &commands()
{
    static const QList<Command> list{
        command(Program::RT2041, "write", Action::DigitalWrite, 1, " VALUE"),
        command(Program::RT2041, "read", Action::DigitalRead, 0),
        command(Program::RT2043, "lamps", Action::Lamps, 1, " VALUE"),
        command(Program::RT2043, "digit", Action::Digit, 1, " N [--point]"),
        command(Program::RT2043, "show", Action::Show, 1, " N"),
        command(Program::RT2045, "read", Action::Temperature, 0, " [--samples N]"),
        command(Program::RT2045, "relay", Action::Relay, 1, " on|off"),
        command(Program::RT2047, "read", Action::Volts, 0, " [--range 1|10|100|1000]"),
        command(Program::RT2049, "set", Action::Supply, 1, " VOLTS"),
    };
    return list;
}

// "rt2041, rt2043 and rt2045".
QString cardsText()
{
    QStringList names = cardNames();
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

std::variant<Request, UsageError> chooseLine(const ParsedLine &line, Request request)
{
    if (line.device && line.port)
        return usage(QStringLiteral("dai --device o --port, non tutti e due"));
    if (line.device) {
        if (line.device->isEmpty())
            return usage(QStringLiteral("--device vuole un percorso"));
        request.line = LineChoice::device(*line.device);
    } else if (line.port) {
        if (*line.port != QLatin1String("1") && *line.port != QLatin1String("2"))
            return usage(QStringLiteral("--port è 1 o 2, non \"%1\"").arg(*line.port));
        request.line = LineChoice::port(line.port->toInt());
    } else {
        return usage(QStringLiteral("scegli la linea con --device PERCORSO o --port 1|2"));
    }
    if (line.timeout) {
        const std::optional<double> seconds = decimalNumber(*line.timeout);
        if (!seconds || *seconds < ShortestReplyTimeout || *seconds > LongestReplyTimeout)
            return usage(QStringLiteral("--timeout va da %1 a %2 secondi (almeno dieci tempi di byte a 2400 baud), non \"%3\"")
                             .arg(QString::number(ShortestReplyTimeout, 'f', 3))
                             .arg(LongestReplyTimeout)
                             .arg(*line.timeout));
        request.replyTimeout = *seconds;
    }
    return request;
}

// The argument of the action, into request.
std::optional<UsageError> takeArgument(const QString &argument, Request &request)
{
    std::variant<int, UsageError> value = 0;
    switch (request.action) {
    case Action::DigitalWrite:
    case Action::Lamps:
        value = wholeIn(QStringLiteral("VALUE"), argument, 0, 255, QStringLiteral(" (in decimale, o in esadecimale dopo 0x)"));
        break;
    case Action::Digit:
        value = wholeIn(QStringLiteral("la cifra"), argument, 0, 9, QString());
        break;
    case Action::Show:
        value = wholeIn(QStringLiteral("il gioco di luce"), argument, 1, 10, QString());
        break;
    case Action::Relay:
        if (argument != QLatin1String("on") && argument != QLatin1String("off"))
            return usage(QStringLiteral("il relè si accende (on) o si spegne (off), non \"%1\"").arg(argument));
        value = argument == QLatin1String("on") ? 1 : 0;
        break;
    case Action::Supply: {
        const std::optional<double> volts = decimalNumber(argument);
        const std::optional<int> supply = volts ? supplyValue(*volts) : std::nullopt;
        if (!supply)
            return usage(QStringLiteral("VOLTS va da 0 a 25,5 a passi di 0,1, non \"%1\"").arg(argument));
        value = *supply;
        break;
    }
    case Action::DigitalRead:
    case Action::Temperature:
    case Action::Volts:
        break;
    }
    if (const UsageError *error = std::get_if<UsageError>(&value))
        return *error;
    request.value = std::get<int>(value);
    return std::nullopt;
}

// The options that belong to one command, and the output options of reads.
std::optional<UsageError> takeOptions(const ParsedLine &line, Request &request)
{
    if (line.switches.contains(QLatin1String("point")) && request.action != Action::Digit)
        return usage(QStringLiteral("--point va con rt2043 digit"));
    request.point = line.switches.contains(QLatin1String("point")) ? DecimalPointLit::Yes : DecimalPointLit::No;
    if (line.samples) {
        if (request.action != Action::Temperature)
            return usage(QStringLiteral("--samples va con rt2045 read"));
        const std::variant<int, UsageError> samples = wholeIn(QStringLiteral("--samples"), *line.samples, 1, MaxSamples, QString());
        if (const UsageError *error = std::get_if<UsageError>(&samples))
            return *error;
        request.samples = std::get<int>(samples);
    }
    if (line.range) {
        if (request.action != Action::Volts)
            return usage(QStringLiteral("--range va con rt2047 read"));
        const std::optional<double> scale = decimalNumber(*line.range);
        if (!scale || !Voltmeter::rangeIndexOf(*scale))
            return usage(QStringLiteral("--range è 1, 10, 100 o 1000 (volt a fondo scala), non \"%1\"").arg(*line.range));
        request.rangeScale = *scale;
    }
    const bool json = line.switches.contains(QLatin1String("json"));
    const bool csv = line.switches.contains(QLatin1String("csv"));
    if (!isRead(request.action) && (json || csv || line.every || line.count))
        return usage(QStringLiteral("--json, --csv, --every e --count vanno con i comandi di lettura"));
    if (json && csv)
        return usage(QStringLiteral("dai --json o --csv, non tutti e due"));
    if (csv && request.action == Action::DigitalRead)
        return usage(QStringLiteral("--csv scrive le registrazioni di rt2045 e rt2047; per rt2041 usa --json"));
    request.format = json ? OutputFormat::Json : csv ? OutputFormat::Csv : OutputFormat::Plain;
    if (line.every) {
        const std::optional<double> seconds = decimalNumber(*line.every);
        if (!seconds || *seconds < 0 || *seconds > 24 * 3600 * 365.0)
            return usage(QStringLiteral("--every vuole un numero di secondi, non \"%1\"").arg(*line.every));
        request.everySeconds = *seconds;
    }
    if (line.count) {
        const std::optional<long long> count = wholeNumber(*line.count);
        if (!count || *count < 1)
            return usage(QStringLiteral("--count vuole un numero intero da 1 in su, non \"%1\"").arg(*line.count));
        request.count = *count;
    } else if (!line.every) {
        request.count = 1;
    }
    return std::nullopt;
}

} // namespace

bool isRead(Action action)
{
    return action == Action::DigitalRead || action == Action::Temperature || action == Action::Volts;
}

QStringList synopses()
{
    QStringList lines;
    for (const Command &command : commands())
        lines << command.synopsis;
    return lines;
}

std::variant<Request, UsageError> requestOf(const ParsedLine &line)
{
    if (line.positional.size() < 2)
        return usage(line.positional.isEmpty() ? QStringLiteral("indica una scheda e un comando")
                                               : QStringLiteral("indica un comando per %1").arg(line.positional.first()));
    const QString &card = line.positional.at(0);
    const QString &verb = line.positional.at(1);
    const Command *found = nullptr;
    bool cardKnown = false;
    for (const Command &command : commands()) {
        cardKnown = cardKnown || command.card == card;
        if (command.card == card && command.verb == verb)
            found = &command;
    }
    if (!cardKnown)
        return usage(QStringLiteral("scheda sconosciuta \"%1\"; le schede sono %2").arg(card, cardsText()));
    if (!found)
        return usage(QStringLiteral("comando sconosciuto \"%1 %2\"").arg(card, verb));
    if (line.positional.size() - 2 != found->arguments)
        return usage(QStringLiteral("uso: station-cli [OPZIONI] %1").arg(found->synopsis));

    Request request;
    request.action = found->action;
    if (found->arguments == 1) {
        if (const std::optional<UsageError> error = takeArgument(line.positional.at(2), request))
            return *error;
    }
    if (const std::optional<UsageError> error = takeOptions(line, request))
        return *error;
    return chooseLine(line, request);
}

} // namespace station::cli
