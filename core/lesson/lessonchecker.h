#pragma once

#include "lesson.h"

namespace station {

// The lesson that text holds, or none; each problem found goes into problems.
std::optional<Lesson> checkLesson(const QByteArray &text, const QString &absolutePath, const QStringList &programs,
                                  const QString &home, QList<LessonProblem> &problems);

} // namespace station
