#include "classrecorder.h"

#include "brokersettings.h"
#include "cardregistry.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace station {

std::optional<RecordLayout> programRecordLayout(const QString &program)
{
    const CardEntry *card = cardNamed(program);
    if (!card || !card->reading)
        return std::nullopt;
    return card->reading->layout;
}

ClassRecorder::ClassRecorder(QString folder, CsvFormat format) : m_folder(std::move(folder)), m_format(format)
{
    m_writing.setSingleShot(true);
    m_writing.setInterval(0);
    QObject::connect(&m_writing, &QTimer::timeout, &m_writing, [this] { flush(); });
}

ClassRecorder::~ClassRecorder()
{
    // Whoever was told of failures may be gone by now; the rows still go.
    m_alert = nullptr;
    flush();
}

void ClassRecorder::addReading(const QString &station, const QString &program, const CardReading &pass)
{
    const QString key = station + QLatin1Char('-') + program;
    auto found = m_records.find(key);
    if (found == m_records.end())
        found = m_records.emplace(key, entryFor(key, station, program)).first;
    if (!found->second.record)
        return;
    found->second.waiting << recordRow(pass);
    if (!m_writing.isActive())
        m_writing.start();
}

void ClassRecorder::flush()
{
    m_writing.stop();
    for (auto &[key, entry] : m_records) {
        if (entry.waiting.isEmpty())
            continue;
        entry.lastUse = ++m_uses;
        CsvRecord &record = *entry.record;
        if (record.isReleased() && openWithRoom(record) != CsvOpening::Ready)
            record.release(); // tried again at the next rows
        const QList<QStringList> rows = std::exchange(entry.waiting, {});
        record.writeRows(std::span(rows.constData(), std::size_t(rows.size())));
    }
}

ClassRecorder::Entry ClassRecorder::entryFor(const QString &key, const QString &station, const QString &program)
{
    const std::optional<RecordLayout> layout = programRecordLayout(program);
    // Any client may publish: a name that no station may have makes no file.
    if (!layout || !stationNameProblem(station).isEmpty())
        return Entry{};
    const QString path = QDir(m_folder).filePath(key + QStringLiteral(".csv"));
    auto record = std::make_unique<CsvRecord>(path, layout->columns, m_format);
    record->setLinks(LineFile::Links::None);
    const CsvOpening opening = openWithRoom(*record);
    if (opening == CsvOpening::ForeignColumns || opening == CsvOpening::Refused) {
        if (m_alert)
            m_alert(path, opening == CsvOpening::ForeignColumns ? QStringLiteral("ha altre colonne: non vi aggiungo le letture")
                                                                : record->openFailure());
        return Entry{};
    }
    // Not opened now (too many open files, say): tried again at every write.
    if (opening == CsvOpening::Unwritable)
        record->release();
    record->setFailureAlert([this, path](const QString &why) {
        if (m_alert)
            m_alert(path, why);
    });
    return Entry{std::move(record), ++m_uses, {}};
}

CsvOpening ClassRecorder::openWithRoom(CsvRecord &record)
{
    releaseLeastUsed(MostOpenFiles);
    CsvOpening opening = record.open();
    // The process may have room for fewer files: the others let go of theirs, two at most (a
    // file that is there already is read as well as written when it opens).
    for (int spared = 0; opening == CsvOpening::Unwritable && spared < 2 && releaseLeastUsed(1); ++spared)
        opening = record.open();
    return opening;
}

bool ClassRecorder::releaseLeastUsed(std::size_t keep)
{
    std::size_t open = 0;
    Entry *oldest = nullptr;
    for (auto &[key, entry] : m_records) {
        if (!entry.record || !entry.record->isOpen())
            continue;
        ++open;
        if (!oldest || entry.lastUse < oldest->lastUse)
            oldest = &entry;
    }
    if (open < keep || !oldest)
        return false;
    oldest->record->release();
    return true;
}

QString recordFolderProblem(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        if (!QDir().mkpath(QDir::cleanPath(info.absoluteFilePath() + QStringLiteral("/.."))))
            return QStringLiteral("cannot make the folder above %1").arg(folder);
        if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QStringLiteral("cannot make the record folder %1").arg(folder);
    }
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return QStringLiteral("the record folder %1 is not a folder").arg(folder);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("the record folder %1 belongs to another user; name a folder of your own").arg(folder);
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("others may write in the record folder %1 (mode %2); name a folder only you may write, "
                              "or take their right away with chmod go-w")
            .arg(folder)
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
#endif
    return {};
}

void recordAcceptedReadings(ClassBoard &board, ClassRecorder &recorder)
{
    QObject::connect(&board, &ClassBoard::readingAccepted, &board, [&recorder](const TileState &tile) {
        recorder.addReading(tile.station, tile.program, *tile.latestPass);
    });
}

QStringList ClassRecorder::summary() const
{
    QStringList lines;
    for (const auto &[key, entry] : m_records) {
        if (entry.record)
            lines << entry.record->summary();
    }
    return lines;
}

} // namespace station
