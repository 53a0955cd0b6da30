#pragma once

#include <QString>

#include <optional>

namespace station {

// A folder a lesson writes to: below one of the places a lesson may write to (its root), never
// through a link.
struct LessonFolder
{
    QString root;
    // Below the root, '/'-separated, no "." or ".."; empty for the root itself.
    QString below;

    QString path() const;
};

// The folder named in a lesson: relative to the lesson file's folder, "~" or "~/..." for the user's
// home, or an absolute path inside one of the two (both absolute and clean; home may be empty). A
// ".." anywhere, a path outside both, or a link on the way from the root to the folder is refused:
// why says so.
std::optional<LessonFolder> lessonFolder(const QString &named, const QString &lessonDir, const QString &home,
                                         QString &why);

// Makes the folder and those between its root and it where missing, each a folder of its own and
// no link. Gives why it cannot serve, or an empty text.
QString prepareLessonFolder(const LessonFolder &folder);

} // namespace station
