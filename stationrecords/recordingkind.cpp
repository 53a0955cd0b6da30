#include "recordingkind.h"

#include <QDateTime>
#include <QFileInfo>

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
    QStringList lines{QStringLiteral("%1 is not a recording of %2: its columns are").arg(path, programs.join(QStringLiteral(" or "))),
                      QStringLiteral("  ") + (header.isEmpty() ? QStringLiteral("(none)") : header.join(QStringLiteral(" | "))),
                      QStringLiteral("expected the columns of one of these:")};
    for (const RecordingKind &kind : kinds())
        lines << QStringLiteral("  %1: %2").arg(kind.program, kind.layout.columns.join(QStringLiteral(" | ")));
    return lines.join(QLatin1Char('\n'));
}

QDateTime rowTime(const QString &field)
{
    return QDateTime::fromString(field, Qt::ISODateWithMs);
}

QString stationOfFile(const QString &path, const QString &program)
{
    const QString base = QFileInfo(path).completeBaseName();
    const QString suffix = QLatin1Char('-') + program;
    if (!base.endsWith(suffix) || base.size() == suffix.size())
        return {};
    return base.chopped(suffix.size());
}

} // namespace station
