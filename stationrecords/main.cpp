// station-records: a recording of rt2045 or rt2047 as a spreadsheet, or on the chart.
#include "xlsxconversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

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
    print(stderr, QStringLiteral("station-records: %1\nTry --help for the commands.\n").arg(why));
    return UsageError;
}

int convert(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.size() > 2)
        return usageError(QStringLiteral("xlsx takes FILE.csv and, if wanted, OUT.xlsx"));
    const QString out = arguments.size() == 2 ? arguments[1] : station::defaultWorkbookPath(arguments[0]);
    const station::ConversionReport report = station::convertToWorkbook(arguments[0], out);
    if (!report.failure.isEmpty()) {
        print(stderr, QStringLiteral("station-records: %1\n").arg(report.failure));
        return 1;
    }
    QString summary = QStringLiteral("%1 rows written to %2").arg(report.rows).arg(out);
    if (report.rowsSkipped > 0)
        summary += QStringLiteral("; %1 rows with the wrong number of fields left out").arg(report.rowsSkipped);
    if (report.bytesLeftOut > 0)
        summary += QStringLiteral("; the last %1 bytes make no whole row and were left out").arg(report.bytesLeftOut);
    print(stderr, QStringLiteral("station-records: %1\n").arg(summary));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station-records"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns a recording of rt2045 or rt2047 (their --record CSV, in either format) into a spreadsheet,\n"
        "or shows it on a chart.\n\n"
        "  station-records xlsx FILE.csv [OUT.xlsx]   writes the .xlsx workbook (default: FILE.xlsx)"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("xlsx"));
    parser.process(application);
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return usageError(QStringLiteral("name a command"));
    const QString command = arguments.takeFirst();
    if (command == QLatin1String("xlsx"))
        return convert(arguments);
    return usageError(QStringLiteral("unknown command '%1'").arg(command));
}
