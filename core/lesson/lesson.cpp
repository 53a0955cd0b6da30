#include "lesson.h"

#include "lessonchecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace station {

QString LessonProblem::text(const QString &file) const
{
    const QString where = line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
    return key.isEmpty() ? QStringLiteral("%1: %2").arg(where, what) : QStringLiteral("%1: %2: %3").arg(where, key, what);
}

QString LessonReading::problemsText(const QString &file) const
{
    QStringList lines;
    for (const LessonProblem &problem : problems)
        lines << problem.text(file);
    return lines.join(QLatin1Char('\n'));
}

LessonReading readLesson(const QString &path, const QStringList &programs, const QString &home)
{
    LessonReading reading;
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        reading.problems << LessonProblem{0, {}, QStringLiteral("cannot read the lesson: %1")
                                                     .arg(info.isDir() ? QStringLiteral("a folder") : file.errorString())};
        return reading;
    }
    // One byte more than allowed tells a file that is too large without reading all of it.
    const QByteArray text = file.read(LargestLessonFile + 1);
    if (text.size() > LargestLessonFile) {
        reading.problems << LessonProblem{0, {}, QStringLiteral("larger than a lesson's %1 KiB").arg(LargestLessonFile / 1024)};
        return reading;
    }
    return readLessonText(text, path, programs, home);
}

LessonReading readLessonText(const QByteArray &text, const QString &path, const QStringList &programs,
                             const QString &home)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    LessonReading reading;
    reading.lesson = checkLesson(text, absolute, programs, QDir::cleanPath(home), reading.problems);
    std::stable_sort(reading.problems.begin(), reading.problems.end(),
                     [](const LessonProblem &a, const LessonProblem &b) { return a.line < b.line; });
    if (!reading.problems.isEmpty())
        reading.lesson.reset();
    return reading;
}

} // namespace station
