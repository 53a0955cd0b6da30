// station-cli: the cards from the command line, over the board link the programs use.
#include "clirequest.h"
#include "clirun.h"
#include "italiantexts.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int UsageStatus = 2;

int usageError(const QString &why)
{
    std::fprintf(stderr, "station-cli: %s\nI comandi e le opzioni: --help.\n", qPrintable(why));
    return UsageStatus;
}

QString description()
{
    return QStringLiteral(
               "Comanda le schede dell'interfaccia da una shell o da uno script, a 2400 baud 8N1.\n"
               "Se la riga di comando ha un errore non invia nulla.\n\n"
               "Comandi:\n  %1\n\n"
               "VALUE va da 0 a 255, in decimale o in esadecimale dopo 0x. rt2041 read legge gli interruttori,\n"
               "rt2045 read la temperatura (la media di --samples letture), rt2047 read la tensione sulla\n"
               "portata che sceglie (da 1 V in su finché la lettura è a fondo scala; di nuovo giù quando sta\n"
               "in una più bassa) o su --range, rt2043 show esegue una volta uno dei dieci giochi di luce.\n\n"
               "Stato d'uscita: 0 fatto, 1 guasto della linea (dispositivo assente, occupato o non permesso,\n"
               "nessuna risposta dalla scheda), 2 errore d'uso; terminato da un segnale, 128 più il segnale.")
        .arg(station::cli::synopses().join(QStringLiteral("\n  ")));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    station::installItalianTranslation(application);
    QCoreApplication::setApplicationName(QStringLiteral("station-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Il dispositivo seriale della scheda."),
                                    QStringLiteral("path"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("La porta 1 o 2, come la intendono i programmi (STATION_COM1, STATION_COM2)."),
                                  QStringLiteral("1|2"));
    const QCommandLineOption timeout(
        QStringLiteral("timeout"),
        QStringLiteral("I secondi di attesa della risposta della scheda a una lettura (%1 se non detto; almeno dieci tempi di byte).")
            .arg(station::DefaultReplyTimeout),
        QStringLiteral("seconds"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Scrive ogni lettura come un oggetto JSON per riga."));
    const QCommandLineOption csv(QStringLiteral("csv"),
                                 QStringLiteral("Scrive le letture in CSV, nelle colonne delle registrazioni dei programmi."));
    const QCommandLineOption every(QStringLiteral("every"), QStringLiteral("Legge di nuovo ogni tanti secondi."),
                                   QStringLiteral("seconds"));
    const QCommandLineOption count(QStringLiteral("count"),
                                   QStringLiteral("Legge tante volte (1 se non detto; con --every, finché non viene fermato)."),
                                   QStringLiteral("n"));
    const QCommandLineOption point(QStringLiteral("point"), QStringLiteral("rt2043 digit: accende anche il punto decimale."));
    const QCommandLineOption samples(QStringLiteral("samples"),
                                     QStringLiteral("rt2045 read: la media di tante letture (1 se non detto)."),
                                     QStringLiteral("n"));
    const QCommandLineOption range(QStringLiteral("range"),
                                   QStringLiteral("rt2047 read: questa portata, in volt a fondo scala, invece di quella che sceglie."),
                                   QStringLiteral("1|10|100|1000"));
    parser.addOptions({device, port, timeout, json, csv, every, count, point, samples, range});
    parser.addPositionalArgument(QStringLiteral("card"), QStringLiteral("rt2041, rt2043, rt2045, rt2047 o rt2049."));
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("Che cosa farne, e i suoi argomenti."),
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
