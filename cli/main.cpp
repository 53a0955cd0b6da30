// station-cli: the cards from the command line, over the board link the programs use.
#include "clirequest.h"
#include "clirun.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int UsageStatus = 2;

int usageError(const QString &why)
{
    std::fprintf(stderr, "station-cli: %s\nTry --help for the commands and options.\n", qPrintable(why));
    return UsageStatus;
}

QString description()
{
    return QStringLiteral(
               "Drives the cards of the interface board from a shell or a script, on 2400 baud 8N1.\n"
               "Nothing is sent when the command line has a fault.\n\n"
               "Commands:\n  %1\n\n"
               "VALUE is 0 to 255, in decimal or in hexadecimal after 0x. rt2041 read gives the switches,\n"
               "rt2045 read the temperature (the mean of --samples readings), rt2047 read the voltage on the\n"
               "range it chooses (from 1 V up while the reading is at full scale; down again when it fits a\n"
               "lower one) or on --range, rt2043 show runs one of the ten light shows once.\n\n"
               "Exit status: 0 done, 1 line fault (device absent, busy or not permitted, no reply from the\n"
               "board), 2 usage error; ended by a signal, 128 plus the signal.")
        .arg(station::cli::synopses().join(QStringLiteral("\n  ")));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("The serial device of the board."),
                                    QStringLiteral("path"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port 1 or 2, mapped as the programs map it (STATION_COM1, STATION_COM2)."),
                                  QStringLiteral("1|2"));
    const QCommandLineOption timeout(
        QStringLiteral("timeout"),
        QStringLiteral("Seconds to wait for the board's reply to a read (default %1; at least ten byte times).")
            .arg(station::DefaultReplyTimeout),
        QStringLiteral("seconds"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Write each reading as one JSON object a line."));
    const QCommandLineOption csv(QStringLiteral("csv"),
                                 QStringLiteral("Write the readings as CSV, in the columns of the programs' records."));
    const QCommandLineOption every(QStringLiteral("every"), QStringLiteral("Read again every given seconds."),
                                   QStringLiteral("seconds"));
    const QCommandLineOption count(QStringLiteral("count"),
                                   QStringLiteral("Read this many times (default 1; with --every, until stopped)."),
                                   QStringLiteral("n"));
    const QCommandLineOption point(QStringLiteral("point"), QStringLiteral("rt2043 digit: light the decimal point too."));
    const QCommandLineOption samples(QStringLiteral("samples"),
                                     QStringLiteral("rt2045 read: the mean of this many readings (default 1)."),
                                     QStringLiteral("n"));
    const QCommandLineOption range(QStringLiteral("range"),
                                   QStringLiteral("rt2047 read: this range, in volts at full scale, rather than the one it chooses."),
                                   QStringLiteral("1|10|100|1000"));
    parser.addOptions({device, port, timeout, json, csv, every, count, point, samples, range});
    parser.addPositionalArgument(QStringLiteral("card"), QStringLiteral("rt2041, rt2043, rt2045, rt2047 or rt2049."));
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do with it, and its arguments."),
                                 QStringLiteral("command [arguments]"));
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();

    station::cli::ParsedLine line;
    line.positional = parser.positionalArguments();
    const auto valueOf = [&parser](const QCommandLineOption &option) {
        return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
    };
    line.device = valueOf(device);
    line.port = valueOf(port);
    line.timeout = valueOf(timeout);
    line.every = valueOf(every);
    line.count = valueOf(count);
    line.samples = valueOf(samples);
    line.range = valueOf(range);
    for (const QCommandLineOption *option : {&json, &csv, &point}) {
        if (parser.isSet(*option))
            line.switches << option->names().first();
    }
    const auto request = station::cli::requestOf(line);
    if (const auto *error = std::get_if<station::cli::UsageError>(&request))
        return usageError(error->message);
    return station::cli::run(std::get<station::cli::Request>(request));
}
