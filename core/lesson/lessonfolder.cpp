#include "lessonfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace station {

namespace {

bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

enum class Missing { Stop, Make };

// Walks from the root to the folder a step at a time, so that nothing is made beyond a link; stops
// at the first missing folder or makes it. Gives why the way cannot be written through, or empty.
QString walk(const LessonFolder &folder, Missing missing)
{
    QString path = folder.root;
    for (const QString &step : folder.below.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = QDir(path).filePath(step);
        const QFileInfo info(path);
        if (info.isSymLink())
            return QStringLiteral("%1 is a link: a lesson writes through no link").arg(path);
        if (!info.exists() && missing == Missing::Stop)
            return {};
        if (!info.exists() && !QDir().mkdir(path))
            return QStringLiteral("cannot make the folder %1").arg(path);
        if (!QFileInfo(path).isDir())
            return QStringLiteral("%1 is not a folder").arg(path);
    }
    return {};
}

} // namespace

QString LessonFolder::path() const
{
    return below.isEmpty() ? root : QDir(root).filePath(below);
}

std::optional<LessonFolder> lessonFolder(const QString &named, const QString &lessonDir, const QString &home,
                                         QString &why)
{
    if (named.trimmed().isEmpty()) {
        why = QStringLiteral("an empty folder name");
        return std::nullopt;
    }
    const QStringList parts = QDir::fromNativeSeparators(named).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral(".."))) {
        why = QStringLiteral("\"%1\" goes up with \"..\": name a folder below the lesson's or the home").arg(named);
        return std::nullopt;
    }
    QString absolute;
    if (named.startsWith(QLatin1Char('~')) && named != QLatin1String("~") && !named.startsWith(QLatin1String("~/"))) {
        why = QStringLiteral("\"%1\" names another user's home: a lesson writes below its own folder or ~/")
                  .arg(named);
        return std::nullopt;
    }
    if (named == QLatin1String("~") || named.startsWith(QLatin1String("~/"))) {
        if (home.isEmpty()) {
            why = QStringLiteral("\"%1\" names the home, and there is none").arg(named);
            return std::nullopt;
        }
        absolute = home + named.mid(1);
    }
    else if (QDir::isAbsolutePath(named))
        absolute = named;
    else
        absolute = QDir(lessonDir).filePath(named);
    absolute = QDir::cleanPath(absolute);
    // The deepest root that holds it, so that a folder of lessons in the home stays the lesson's.
    QString root;
    for (const QString &candidate : {lessonDir, home}) {
        if (!candidate.isEmpty() && isInside(absolute, candidate) && candidate.size() > root.size())
            root = candidate;
    }
    if (root.isEmpty()) {
        why = QStringLiteral("%1 lies outside the lesson's folder and the home: a lesson writes only there")
                  .arg(absolute);
        return std::nullopt;
    }
    const LessonFolder folder{root, absolute.mid(root.size()).section(QLatin1Char('/'), 0, -1,
                                                                      QString::SectionSkipEmpty)};
    why = walk(folder, Missing::Stop);
    if (!why.isEmpty())
        return std::nullopt;
    return folder;
}

QString prepareLessonFolder(const LessonFolder &folder)
{
    if (!QFileInfo(folder.root).isDir())
        return QStringLiteral("%1 is not a folder").arg(folder.root);
    return walk(folder, Missing::Make);
}

} // namespace station
