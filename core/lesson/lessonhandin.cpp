#include "lessonhandin.h"

#include "xlsxconversion.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace station {

namespace {

// More hand-ins than that in one second are a fault, not a class.
constexpr int MostNamesTried = 100;

Cell timeCell(const QDateTime &time, const QString &otherwise)
{
    return time.isValid() ? Cell{time} : Cell{otherwise};
}

} // namespace

QString fileNamePart(const QString &text)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9._-]+"));
    QString part = text.normalized(QString::NormalizationForm_KD);
    part.replace(other, QStringLiteral("_"));
    // No hidden file, no "." or "..".
    while (part.startsWith(QLatin1Char('.')))
        part.remove(0, 1);
    return part.isEmpty() ? QStringLiteral("_") : part.left(64);
}

QString lessonFileStem(const Lesson &lesson, const LessonRunFacts &facts, const QDateTime &when)
{
    QString who = fileNamePart(facts.student);
    if (!facts.station.isEmpty())
        who += QLatin1Char('-') + fileNamePart(facts.station);
    return QStringLiteral("%1-%2-%3").arg(who, fileNamePart(lesson.program), when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

HandInOutcome handInWorkbook(const Lesson &lesson, const QString &csvPath, const LessonRunFacts &facts,
                             const QDateTime &handedIn)
{
    HandInOutcome outcome;
    if (!lesson.handInFolder) {
        outcome.failure = QStringLiteral("the lesson names no hand-in folder");
        return outcome;
    }
    outcome.failure = prepareLessonFolder(*lesson.handInFolder);
    if (!outcome.failure.isEmpty())
        return outcome;
    const SessionFacts session{
        {QStringLiteral("lezione"), lesson.title},
        {QStringLiteral("file della lezione"), QFileInfo(lesson.file).fileName()},
        {QStringLiteral("postazione"), facts.station.isEmpty() ? Cell{QStringLiteral("non nella classe")} : Cell{facts.station}},
        {QStringLiteral("studente"), facts.student},
        {QStringLiteral("porta"), lesson.port ? Cell{double(lesson.port)} : Cell{QStringLiteral("chiesta all'avvio")}},
        {QStringLiteral("inizio della prova"), timeCell(facts.started, QStringLiteral("nessuna lettura registrata"))},
        {QStringLiteral("fine della prova"), timeCell(facts.ended, QStringLiteral("in corso alla consegna"))},
        {QStringLiteral("consegnata"), handedIn},
    };
    const QDir folder(lesson.handInFolder->path());
    const QString stem = lessonFileStem(lesson, facts, handedIn);
    for (int attempt = 1; attempt <= MostNamesTried; ++attempt) {
        const QString name = attempt == 1 ? stem : QStringLiteral("%1-%2").arg(stem).arg(attempt);
        const QString path = folder.filePath(name + QStringLiteral(".xlsx"));
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            continue;
        const ConversionReport report = convertToWorkbook(csvPath, path, session, Existing::Keep);
        if (report.failure.isEmpty()) {
            outcome.path = path;
            return outcome;
        }
        // Another hand-in took the name in the meantime: the next one.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
            outcome.failure = report.failure;
            return outcome;
        }
    }
    outcome.failure = QStringLiteral("%1 has %2 hand-ins named %3 already").arg(folder.path()).arg(MostNamesTried).arg(stem);
    return outcome;
}

} // namespace station
