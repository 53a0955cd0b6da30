#include "recordingkind.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace station {

namespace {

const QList<RecordingKind> &kinds()
{
    static const QList<RecordingKind> known = [] {
        QList<RecordingKind> measuring;
        for (const CardEntry &card : cardEntries()) {
            if (card.reading)
                measuring << RecordingKind{card.name, card.reading->layout, card.reading, card.reading->valueKey};
        }
        return measuring;
    }();
    return known;
}

} // namespace

const RecordingKind *kindOfHeader(const QStringList &header)
{
    for (const RecordingKind &kind : kinds())
        if (kind.layout.columns == header)
            return &kind;
    return nullptr;
}

QString unknownHeaderText(const QString &path, const QStringList &header)
{
    QStringList programs;
    for (const RecordingKind &kind : kinds())
        programs << kind.program;
    QStringList lines{QStringLiteral("%1 non è una registrazione di %2: le sue colonne sono").arg(path, programs.join(QStringLiteral(" o "))),
                      QStringLiteral("  ") + (header.isEmpty() ? QStringLiteral("(nessuna)") : header.join(QStringLiteral(" | "))),
                      QStringLiteral("attese le colonne di uno di questi:")};
    for (const RecordingKind &kind : kinds())
        lines << QStringLiteral("  %1: %2").arg(kind.program, kind.layout.columns.join(QStringLiteral(" | ")));
    return lines.join(QLatin1Char('\n'));
}

QString stationOfFile(const QString &path, const QString &program)
{
    const QString base = QFileInfo(path).completeBaseName();
    const QString suffix = QLatin1Char('-') + program;
    if (!base.endsWith(suffix) || base.size() == suffix.size())
        return {};
    return base.chopped(suffix.size());
}

QString unreadableText(const RecordReader &reader, ReadOutcome outcome)
{
    if (outcome == ReadOutcome::Failed)
        return QStringLiteral("non riesco a leggere %1: %2").arg(reader.path(), reader.failure());
    if (!reader.hasHeader())
        return QStringLiteral("%1 non ha un'intestazione: non è una registrazione").arg(reader.path());
    return {};
}

} // namespace station
