#include "xlsxconversion.h"

#include "analysissheet.h"
#include "recordingkind.h"
#include "recordnotes.h"
#include "recordreader.h"
#include "workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <optional>

namespace station {

namespace {

Cell typedCell(const QString &field)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    if (field.isEmpty())
        return {};
    if (number.match(field).hasMatch())
        return field.toDouble();
    return field;
}

QStringList workbookHeader(const QStringList &columns)
{
    QStringList header{QStringLiteral("ora locale"), QStringLiteral("scarto da UTC")};
    header << columns.mid(1);
    return header;
}

QList<Cell> workbookRow(const QStringList &fields)
{
    QList<Cell> cells;
    const QDateTime time = stampTime(fields.value(0));
    if (time.isValid())
        cells << time << utcOffsetText(time);
    else
        cells << fields.value(0) << Cell{};
    for (qsizetype i = 1; i < fields.size(); ++i)
        cells << typedCell(fields[i]);
    return cells;
}

Cell orUnknown(const QString &text)
{
    return text.isEmpty() ? Cell{QStringLiteral("non registrata nel file")} : Cell{text};
}

} // namespace

QString defaultWorkbookPath(const QString &csvPath)
{
    const QFileInfo info(csvPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".xlsx"));
}

ConversionReport convertToWorkbook(const QString &csvPath, const QString &xlsxPath)
{
    return convertToWorkbook(csvPath, xlsxPath, {}, Existing::Replace);
}

ConversionReport convertToWorkbook(const QString &csvPath, const QString &xlsxPath, const SessionFacts &facts,
                                   Existing existing)
{
    ConversionReport report;
    const QString recording = QFileInfo(csvPath).canonicalFilePath();
    if (!recording.isEmpty() && recording == QFileInfo(xlsxPath).canonicalFilePath()) {
        report.failure = QStringLiteral("%1 è la registrazione stessa: indica un altro file d'uscita").arg(xlsxPath);
        return report;
    }
    // Written beside the output under a name of its own, so that a failure leaves the old file as it was.
    QTemporaryFile partial(QFileInfo(xlsxPath).absoluteDir().filePath(QStringLiteral(".station-records-XXXXXX.xlsx")));
    if (!partial.open()) {
        report.failure = QStringLiteral("non riesco a scrivere nella cartella di %1: %2").arg(xlsxPath, partial.errorString());
        return report;
    }
    partial.close();
    // A file that is replaced keeps who may read it.
    partial.setPermissions(QFileInfo::exists(xlsxPath)
                               ? QFile(xlsxPath).permissions()
                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    RecordReader reader(csvPath);
    const RecordingKind *kind = nullptr;
    std::unique_ptr<Workbook> book;
    QDateTime first;
    QDateTime last;
    std::optional<SpanStatistics> statistics;
    const auto begin = [&] {
        kind = kindOfHeader(reader.header());
        if (!kind)
            return;
        book = std::make_unique<Workbook>(partial.fileName());
        book->beginTable(QStringLiteral("Letture"), workbookHeader(kind->layout.columns));
    };
    const ReadOutcome outcome = reader.readMore([&](const QStringList &fields) {
        if (!book && !kind)
            begin();
        if (!book)
            return;
        const CardReading pass = kind->passOfRow(fields);
        const QDateTime time = stampTime(passStamp(pass).localTime);
        if (time.isValid()) {
            if (!first.isValid()) {
                first = time;
                statistics.emplace(time.toMSecsSinceEpoch());
            }
            last = time;
            statistics->add(time.toMSecsSinceEpoch(), chartPoint(pass).value);
        }
        book->addRow(workbookRow(fields));
    });
    if (const QString problem = unreadableText(reader, outcome); !problem.isEmpty()) {
        report.failure = problem;
        return report;
    }
    if (!book)
        begin();
    if (!book) {
        report.failure = unknownHeaderText(csvPath, reader.header());
        return report;
    }
    report.rows = reader.rows();
    report.rowsSkipped = reader.rowsSkipped();
    report.bytesLeftOut = reader.bytesLeftOut();
    QList<std::pair<QString, Cell>> session{
        {QStringLiteral("programma"), kind->program},
        {QStringLiteral("postazione"), orUnknown(stationOfFile(csvPath, kind->program))},
        {QStringLiteral("porta"), orUnknown({})},
        {QStringLiteral("prima ora"), first.isValid() ? Cell{first} : Cell{}},
        {QStringLiteral("ultima ora"), last.isValid() ? Cell{last} : Cell{}},
        {QStringLiteral("scarto da UTC"), first.isValid() ? Cell{utcOffsetText(first)} : Cell{}},
        {QStringLiteral("righe"), double(report.rows)},
        {QStringLiteral("versione"), QStringLiteral(STATION_VERSION)},
        {QStringLiteral("file"), QFileInfo(csvPath).fileName()},
        {QStringLiteral("formato"), reader.format() == CsvFormat::Semicolon
                                        ? QStringLiteral("punto e virgola, virgola decimale")
                                        : QStringLiteral("virgola, punto decimale")},
    };
    if (report.rowsSkipped > 0)
        session.append({QStringLiteral("righe scartate (campi sbagliati)"), double(report.rowsSkipped)});
    if (report.bytesLeftOut > 0)
        session.append({QStringLiteral("byte esclusi alla fine (riga incompleta)"), double(report.bytesLeftOut)});
    // Not a structured binding: clang 14 cannot capture one in the lambda.
    for (const auto &fact : facts) {
        const auto same = std::find_if(session.begin(), session.end(),
                                       [&fact](const auto &held) { return held.first == fact.first; });
        if (same != session.end())
            same->second = fact.second;
        else
            session.append({fact.first, fact.second});
    }
    book->addPairs(QStringLiteral("Sessione"), session);
    AnalysisFigures figures;
    figures.unit = kind->reading->valueUnit();
    if (statistics) {
        figures.summary = statistics->summary();
        figures.fit = statistics->fit();
        figures.originAt = first.toMSecsSinceEpoch();
    }
    const NotesReading notes = readNotes(notesPathOf(csvPath));
    report.notesFailure = notes.failure;
    addAnalysisSheet(*book, figures, QStringLiteral("tutta la registrazione"), notes.notes);
    report.textsCut = book->textsCut();
    if (const QString failure = book->close(); !failure.isEmpty()) {
        report.failure = failure;
        return report;
    }
    if (existing == Existing::Replace)
        QFile::remove(xlsxPath);
    // Qt's rename never replaces a file that is there.
    if (!QFile::rename(partial.fileName(), xlsxPath)) {
        report.failure = QFileInfo::exists(xlsxPath) ? QStringLiteral("%1 is there already").arg(xlsxPath)
                                                     : QStringLiteral("non riesco a scrivere %1").arg(xlsxPath);
        return report;
    }
    partial.setAutoRemove(false);
    return report;
}

} // namespace station
