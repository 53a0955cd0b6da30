#include "picturefolder.h"

#include "artwork.h"
#include "installlayout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace station {

QString pictureFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\pictu-RZ\\");
#else
    static const QString folder = installedPath(Installed::PictureFolder) + QLatin1Char('/');
    return folder;
#endif
}

QString picturePath(const QString &fileName)
{
    return pictureFolder() + fileName;
}

QString pictureFileFor(const QString &folder, const QString &fileName, qreal devicePixelRatio)
{
    const QFileInfo plain(folder + fileName);
    if (devicePixelRatio <= 1)
        return plain.filePath();
    const QFileInfo sharp(folder + artwork::doubleDensityName(fileName));
    if (sharp.exists() && !(plain.exists() && plain.lastModified() > sharp.lastModified()))
        return sharp.filePath();
    return plain.filePath();
}

QString pictureFolderReport()
{
    const QStringList files = artwork::folderFiles();
    const auto missing = std::count_if(files.cbegin(), files.cend(),
                                       [](const QString &file) { return !QFileInfo::exists(picturePath(file)); });
    const QString line = QStringLiteral("pictures: ") + QDir::toNativeSeparators(pictureFolder());
    if (missing == 0)
        return line;
    return line + QStringLiteral(" (%1 of %2 files missing: the built-in pictures stand in for them)").arg(missing).arg(files.size());
}

} // namespace station
