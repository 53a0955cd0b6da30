#include "classrecorder.h"

#include "brokersettings.h"
#include "cardrecords.h"

#include <QDir>

namespace station {

std::optional<RecordLayout> programRecordLayout(const QString &program)
{
    if (program == QLatin1String("rt2045"))
        return temperatureLayout();
    if (program == QLatin1String("rt2047"))
        return voltLayout();
    return std::nullopt;
}

QStringList readingRow(const QString &program, const QJsonObject &reading)
{
    return program == QLatin1String("rt2045") ? temperatureRowOf(reading) : voltRowOf(reading);
}

ClassRecorder::ClassRecorder(QString folder, CsvFormat format) : m_folder(std::move(folder)), m_format(format)
{
}

ClassRecorder::~ClassRecorder() = default;

void ClassRecorder::addReading(const QString &station, const QString &program, const QJsonObject &reading)
{
    if (CsvRecord *record = recordFor(station, program))
        record->writeRow(readingRow(program, reading));
}

CsvRecord *ClassRecorder::recordFor(const QString &station, const QString &program)
{
    const QString key = station + QLatin1Char('-') + program;
    if (const auto found = m_records.find(key); found != m_records.end())
        return found->second.get();
    const std::optional<RecordLayout> layout = programRecordLayout(program);
    // Any client may publish: a name that no station may have makes no file.
    if (!layout || !stationNameProblem(station).isEmpty())
        return nullptr;
    const QString path = QDir(m_folder).filePath(key + QStringLiteral(".csv"));
    auto record = std::make_unique<CsvRecord>(path, layout->columns, m_format);
    const CsvOpening opening = record->open();
    if (opening == CsvOpening::ForeignColumns || opening == CsvOpening::Refused) {
        if (m_alert)
            m_alert(path, opening == CsvOpening::ForeignColumns ? QStringLiteral("ha altre colonne: non vi aggiungo le letture")
                                                                : record->openFailure());
        m_records.emplace(key, nullptr);
        return nullptr;
    }
    record->setFailureAlert([this, path](const QString &why) {
        if (m_alert)
            m_alert(path, why);
    });
    return m_records.emplace(key, std::move(record)).first->second.get();
}

void recordAcceptedReadings(ClassBoard &board, ClassRecorder &recorder)
{
    QObject::connect(&board, &ClassBoard::readingAccepted, &board, [&recorder](const TileState &tile) {
        recorder.addReading(tile.station, tile.program, tile.latest);
    });
}

QStringList ClassRecorder::summary() const
{
    QStringList lines;
    for (const auto &[key, record] : m_records) {
        if (record)
            lines << record->summary();
    }
    return lines;
}

} // namespace station
