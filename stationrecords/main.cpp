// station-records: a recording of rt2045 or rt2047 as a spreadsheet or a sigrok session, or on the chart.
#include "chartwindow.h"
#include "guistart.h"
#include "recordingviewer.h"
#include "srconversion.h"
#include "xlsxconversion.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {

constexpr int UsageError = 2;

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

int usageError(const QString &why)
{
    print(stderr, QStringLiteral("station-records: %1\nI comandi: --help.\n").arg(why));
    return UsageError;
}

// A way of writing a recording out: the command, its file's suffix, the default output and the writer.
struct Conversion
{
    const char *command;
    const char *suffix;
    QString (*defaultPath)(const QString &csvPath);
    station::ConversionReport (*convert)(const QString &csvPath, const QString &outPath);
};

constexpr Conversion conversions[] = {
    {"xlsx", "xlsx", &station::defaultWorkbookPath, &station::convertToWorkbook},
    {"sr", "sr", &station::defaultSessionPath, &station::convertToSession},
};

int convert(const Conversion &conversion, const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.size() > 2)
        return usageError(QStringLiteral("%1 vuole FILE.csv e, se serve, OUT.%2")
                              .arg(QLatin1String(conversion.command), QLatin1String(conversion.suffix)));
    const QString out = arguments.size() == 2 ? arguments[1] : conversion.defaultPath(arguments[0]);
    const station::ConversionReport report = conversion.convert(arguments[0], out);
    if (!report.failure.isEmpty()) {
        print(stderr, QStringLiteral("station-records: %1\n").arg(report.failure));
        return 1;
    }
    QString summary = QStringLiteral("%1 righe scritte in %2").arg(report.rows).arg(out);
    if (report.rowsSkipped > 0)
        summary += QStringLiteral("; %1 righe con un altro numero di campi escluse").arg(report.rowsSkipped);
    if (report.bytesLeftOut > 0)
        summary += QStringLiteral("; gli ultimi %1 byte non formano una riga intera e sono esclusi").arg(report.bytesLeftOut);
    if (report.textsCut > 0)
        summary += QStringLiteral("; %1 testi più lunghi di quanto tiene una cella tagliati a 32767 caratteri").arg(report.textsCut);
    if (!report.notesFailure.isEmpty())
        summary += QStringLiteral("; le note sono escluse: %1").arg(report.notesFailure);
    print(stderr, QStringLiteral("station-records: %1\n").arg(summary));
    return 0;
}

// Shows the recordings, the first the window's own and the others beside it, or with none named
// asks for one, until the window is closed.
int show(int argc, char **argv, QStringList paths)
{
    if (const QString reason = station::missingDisplayReason({}); !reason.isEmpty()) {
        print(stderr, QStringLiteral("station-records: non riesco ad aprire una finestra: %1\n").arg(reason));
        return 1;
    }
    const std::unique_ptr<QApplication> application = station::openGuiApplication(argc, argv, QStringLiteral("station-records"));
    station::installItalianTranslation(*application);
    if (paths.isEmpty())
        paths << QFileDialog::getOpenFileName(nullptr, QStringLiteral("Apri una registrazione"), QString(),
                                              QStringLiteral("Registrazioni CSV (*.csv);;Tutti i file (*)"));
    if (paths.first().isEmpty())
        return 0;
    station::RecordingViewer viewer(paths.first());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString failure = i == 0 ? viewer.open() : viewer.addRecording(paths[i]);
        if (failure.isEmpty())
            continue;
        print(stderr, QStringLiteral("station-records: %1\n").arg(failure));
        QMessageBox::critical(nullptr, QStringLiteral("Registrazioni"),
                              QStringLiteral("Non riesco a mostrare %1.\n\n%2").arg(paths[i], failure));
        return 1;
    }
    viewer.chart().show();
    return application->exec();
}

} // namespace

int main(int argc, char **argv)
{
    auto parsing = std::make_unique<QCoreApplication>(argc, argv);
    station::installItalianTranslation(*parsing);
    QCoreApplication::setApplicationName(QStringLiteral("station-records"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fa di una registrazione di rt2045 o rt2047 (il loro CSV di --record, nell'uno o nell'altro formato)\n"
        "un foglio di calcolo o una sessione sigrok, o la mostra in un grafico.\n\n"
        "  station-records xlsx FILE.csv [OUT.xlsx]   scrive la cartella di lavoro .xlsx (se non detto: FILE.xlsx)\n"
        "  station-records sr FILE.csv [OUT.sr]       scrive la sessione sigrok (se non detto: FILE.sr): un canale\n"
        "                                             analogico, celsius o volts, un campione a passata\n"
        "  station-records show FILE.csv [MORE.csv...] la mostra nel grafico e la segue mentre cresce; altre\n"
        "                                             registrazioni dello stesso programma accanto, alla\n"
        "                                             loro ora o ciascuna dal suo inizio\n"
        "  station-records [FILE.csv]                 lo stesso; senza file, una finestra ne chiede uno"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("xlsx, sr o show"));
    parser.process(*parsing);
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) {
        parsing.reset();
        return show(argc, argv, {});
    }
    const QString command = arguments.takeFirst();
    for (const Conversion &conversion : conversions) {
        if (command == QLatin1String(conversion.command))
            return convert(conversion, arguments);
    }
    if (command == QLatin1String("show") && !arguments.isEmpty()) {
        parsing.reset();
        return show(argc, argv, arguments);
    }
    if (command == QLatin1String("show"))
        return usageError(QStringLiteral("show vuole FILE.csv e, se serve, altre registrazioni"));
    // Opened from the file manager: the file alone.
    if (arguments.isEmpty() && QFileInfo(command).isFile()) {
        parsing.reset();
        return show(argc, argv, {command});
    }
    return usageError(QStringLiteral("comando sconosciuto '%1'").arg(command));
}
