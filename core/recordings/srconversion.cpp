#include "srconversion.h"

#include "recordingkind.h"
#include "recordreader.h"
#include "ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace station {

namespace {

// The times of the records are written to the millisecond: no faster rate can be told from them.
constexpr double HighestRate = 1000;

// The session's sample rate, in whole hertz as the format has it: the rate of the usual step
// between passes, so that a pause between two runs appended to one file does not slow it.
long long sampleRate(std::vector<double> steps)
{
    if (steps.empty())
        return 1;
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    if (*middle <= 0)
        return static_cast<long long>(HighestRate);
    return static_cast<long long>(std::clamp(std::round(1 / *middle), 1.0, HighestRate));
}

void appendSample(QByteArray &samples, double value)
{
    const float sample = static_cast<float>(value);
    quint32 bits = 0;
    std::memcpy(&bits, &sample, sizeof bits);
    const quint32 little = qToLittleEndian(bits);
    samples.append(reinterpret_cast<const char *>(&little), sizeof little);
}

QByteArray metadata(const RecordingKind &kind, long long rate)
{
    return QStringLiteral("[device 1]\n"
                          "total probes=0\n"
                          "samplerate=%1 Hz\n"
                          "total analog=1\n"
                          "analog1=%2\n")
        .arg(rate)
        .arg(kind.sessionChannel)
        .toLatin1();
}

} // namespace

QString defaultSessionPath(const QString &csvPath)
{
    const QFileInfo info(csvPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".sr"));
}

ConversionReport convertToSession(const QString &csvPath, const QString &srPath)
{
    ConversionReport report;
    const QString recording = QFileInfo(csvPath).canonicalFilePath();
    if (!recording.isEmpty() && recording == QFileInfo(srPath).canonicalFilePath()) {
        report.failure = QStringLiteral("%1 è la registrazione stessa: indica un altro file d'uscita").arg(srPath);
        return report;
    }
    RecordReader reader(csvPath);
    const RecordingKind *kind = nullptr;
    QByteArray samples;
    std::vector<double> steps;
    double lastSeconds = 0;
    const ReadOutcome outcome = reader.readMore([&](const QStringList &fields) {
        if (!kind)
            kind = kindOfHeader(reader.header());
        if (!kind)
            return;
        // A time that goes back starts a run (or a mode) of its own.
        const CardReading pass = kind->passOfRow(fields);
        const double seconds = passStamp(pass).seconds;
        if (!samples.isEmpty() && seconds >= lastSeconds)
            steps.push_back(seconds - lastSeconds);
        lastSeconds = seconds;
        appendSample(samples, chartPoint(pass).value);
    });
    if (const QString problem = unreadableText(reader, outcome); !problem.isEmpty()) {
        report.failure = problem;
        return report;
    }
    if (!kind)
        kind = kindOfHeader(reader.header());
    if (!kind) {
        report.failure = unknownHeaderText(csvPath, reader.header());
        return report;
    }
    if (reader.rows() == 0) {
        report.failure = QStringLiteral("%1 non ha letture: una sessione ne vuole almeno una").arg(csvPath);
        return report;
    }
    report.rows = reader.rows();
    report.rowsSkipped = reader.rowsSkipped();
    report.bytesLeftOut = reader.bytesLeftOut();

    ZipArchive session;
    session.add(QStringLiteral("version"), QByteArrayLiteral("2"));
    session.add(QStringLiteral("metadata"), metadata(*kind, sampleRate(std::move(steps))));
    session.add(QStringLiteral("analog-1-1-1"), samples);
    // Written beside the output under a name of its own, so that a failure leaves the old file as it was.
    QTemporaryFile partial(QFileInfo(srPath).absoluteDir().filePath(QStringLiteral(".station-records-XXXXXX.sr")));
    if (!partial.open()) {
        report.failure = QStringLiteral("non riesco a scrivere nella cartella di %1: %2").arg(srPath, partial.errorString());
        return report;
    }
    partial.close();
    if (const QString failure = session.write(partial.fileName()); !failure.isEmpty()) {
        report.failure = failure;
        return report;
    }
    QFile::setPermissions(partial.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::remove(srPath);
    if (!QFile::rename(partial.fileName(), srPath)) {
        report.failure = QStringLiteral("non riesco a scrivere %1").arg(srPath);
        return report;
    }
    partial.setAutoRemove(false);
    return report;
}

} // namespace station
