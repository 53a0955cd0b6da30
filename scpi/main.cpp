// station-scpi: one card of the board as a SCPI instrument on TCP.
#include "cardregistry.h"
#include "cardsession.h"
#include "instrument.h"
#include "lineerror.h"
#include "scpiserver.h"
#include "stationsettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QSysInfo>

#include <csignal>
#include <cstdio>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr int LineFaultStatus = 1;
constexpr int UsageStatus = 2;
constexpr int LongestStationName = 64;

int usageError(const QString &why)
{
    std::fprintf(stderr, "station-scpi: %s\nTry --help for the commands and options.\n", qPrintable(why));
    return UsageStatus;
}

QString description()
{
    return QStringLiteral(
        "Serves one card of the interface board as a SCPI instrument on TCP, for PyVISA, PyMeasure and\n"
        "other instrument tools (TCPIP::HOST::5025::SOCKET). Commands and answers end with a line feed;\n"
        "several clients take turns, one command at a time on the line, each with its own error queue\n"
        "and settings. Every command sends the bytes and pauses the card's program sends.\n\n"
        "Every card: *IDN? (Station,CARD,STATION,VERSION), *RST (the client's settings as at the start,\n"
        "the card's outputs off), *CLS, *ESR?, *OPC?, *WAI, SYSTem:ERRor[:NEXT]?, SYSTem:ERRor:COUNt?,\n"
        "SYSTem:VERSion?\n\n"
        "rt2041: SOURce:DIGital:DATA 0-255 (the LEDs), SOURce:DIGital:DATA?, [SENSe:]DIGital:DATA? (the\n"
        "switches)\n\n"
        "rt2043: LAMPs 0-255, LAMPs?, LAMPs:SHOW 1-10 (one cycle of F1-F10, then off),\n"
        "DISPlay:DIGit 0-9[,ON|OFF] (with or without the point)\n\n"
        "rt2045: MEASure:TEMPerature?, READ?, UNIT:TEMPerature C|CEL|F|FAR|K, UNIT:TEMPerature?,\n"
        "[SENSe:]AVERage:COUNt 1-100, [SENSe:]AVERage:COUNt?, OUTPut[:STATe] ON|OFF (the relay),\n"
        "OUTPut[:STATe]?\n\n"
        "rt2047: MEASure:VOLTage[:DC]? [RANGE|AUTO|MIN|MAX|DEF], CONFigure:VOLTage[:DC] [RANGE|AUTO|...],\n"
        "READ?, [SENSe:]VOLTage[:DC]:RANGe 1|10|100|1000|MIN|MAX, [SENSe:]VOLTage[:DC]:RANGe?,\n"
        "[SENSe:]VOLTage[:DC]:RANGe:AUTO ON|OFF, [SENSe:]VOLTage[:DC]:RANGe:AUTO?; a reading at full\n"
        "scale is 9.9E+37\n\n"
        "rt2049: [SOURce:]VOLTage[:LEVel][:IMMediate][:AMPLitude] 0-25.5|MIN|MAX (steps of 0.1 V),\n"
        "[SOURce:]VOLTage? [MIN|MAX]\n\n"
        "Queries of an output this server has not set answer 9.91E+37. A query with an error answers\n"
        "nothing: SYSTem:ERRor? tells why (-102 syntax, -108/-109 parameters, -113 undefined header,\n"
        "-222 out of range, -224 illegal value, -240 the line to the board, -363 a line over 4096 bytes).\n\n"
        "Exit status: 0 ended by a signal, 1 line fault or cannot listen, 2 usage error.");
}

// ADDRESS:PORT, [IPv6]:PORT.
std::optional<std::pair<QHostAddress, quint16>> listenAddress(const QString &text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    const QHostAddress address(host);
    if (!ok || port > 65535 || address.isNull())
        return std::nullopt;
    return std::pair(address, quint16(port));
}

QString stationProblem(const QString &name)
{
    if (name.toUtf8().size() > LongestStationName)
        return QStringLiteral("the station's name '%1' is longer than %2 bytes").arg(name).arg(LongestStationName);
    for (const QChar c : name) {
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"') || !c.isPrint())
            return QStringLiteral("the station's name '%1' holds '%2', which *IDN? cannot answer").arg(name, c);
    }
    return {};
}

#ifdef Q_OS_UNIX
int stopPipe[2] = {-1, -1};

void askToStop(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

// SIGINT, SIGTERM and SIGHUP end the server through its event loop, so the line is closed.
void stopOnSignals(QCoreApplication &application)
{
    if (::pipe(stopPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, askToStop);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station-scpi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("The serial device of the board."),
                                    QStringLiteral("path"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port 1 or 2, mapped as the programs map it (STATION_COM1, STATION_COM2)."),
                                  QStringLiteral("1|2"));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Where to take clients (default 127.0.0.1:5025, this machine only; "
                                                   "0.0.0.0:5025 or [::]:5025 for every address; port 0 for any free one)."),
                                    QStringLiteral("address:port"), QStringLiteral("127.0.0.1:5025"));
    const QCommandLineOption station(QStringLiteral("station"),
                                     QStringLiteral("The station's name, the serial number *IDN? answers (also STATION_NAME "
                                                    "or the settings' station; default the host name)."),
                                     QStringLiteral("name"));
    parser.addOptions({device, port, listen, station});
    parser.addPositionalArgument(QStringLiteral("card"), QStringLiteral("%1.").arg(station::cardNames().join(QStringLiteral(", "))));
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return usageError(QStringLiteral("name one card: %1").arg(station::cardNames().join(QStringLiteral(", "))));
    const station::CardEntry *card = station::cardNamed(positional.first());
    if (!card)
        return usageError(QStringLiteral("unknown card \"%1\"; the cards are %2")
                              .arg(positional.first(), station::cardNames().join(QStringLiteral(", "))));
    if (parser.isSet(device) == parser.isSet(port))
        return usageError(QStringLiteral("choose the line with --device PATH or --port 1|2, one of them"));
    if (parser.isSet(device) && parser.value(device).isEmpty())
        return usageError(QStringLiteral("--device needs a path"));
    if (parser.isSet(port) && parser.value(port) != QLatin1String("1") && parser.value(port) != QLatin1String("2"))
        return usageError(QStringLiteral("--port must be 1 or 2, not \"%1\"").arg(parser.value(port)));
    const auto where = listenAddress(parser.value(listen));
    if (!where)
        return usageError(QStringLiteral("--listen takes an IP address and a port, such as 127.0.0.1:5025, not \"%1\"")
                              .arg(parser.value(listen)));
    station::StationSettings settings;
    QString name = settings.value(station::SettingKey::StationName, station::givenValues(parser, station, "STATION_NAME"));
    for (const QString &notice : settings.takeNotices())
        std::fprintf(stderr, "station-scpi: %s\n", qPrintable(notice));
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    if (const QString problem = stationProblem(name); !problem.isEmpty())
        return usageError(problem + QStringLiteral(": name the station with --station"));

    const station::LineChoice line = parser.isSet(device) ? station::LineChoice::device(parser.value(device))
                                                          : station::LineChoice::port(parser.value(port).toInt());
    try {
        station::CardSession session(line, station::DefaultReplyTimeout);
        station::scpi::Instrument instrument(session, card->program,
                                             {card->name, name, QStringLiteral(STATION_VERSION)});
        station::scpi::ScpiServer server(instrument);
        QString why;
        if (!server.listen(where->first, where->second, why)) {
            std::fprintf(stderr, "station-scpi: cannot listen on %s: %s\n", qPrintable(parser.value(listen)), qPrintable(why));
            return LineFaultStatus;
        }
        const QString address = server.address().protocol() == QAbstractSocket::IPv6Protocol
                                    ? QStringLiteral("[%1]").arg(server.address().toString())
                                    : server.address().toString();
        std::printf("station-scpi: %s on %s, listening on %s:%u\n", qPrintable(card->name), qPrintable(session.deviceText()),
                    qPrintable(address), unsigned(server.port()));
        std::fflush(stdout);
#ifdef Q_OS_UNIX
        stopOnSignals(application);
#endif
        return QCoreApplication::exec();
    } catch (const station::LineError &error) {
        std::fprintf(stderr, "station-scpi: %s\n", error.what());
        return LineFaultStatus;
    }
}
