#include "picturefolder.h"

#include <QCoreApplication>
#include <QDir>

namespace station {

QString pictureFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\pictu-RZ\\");
#else
    static const QString folder = [] {
        const QDir programDir(QCoreApplication::applicationDirPath());
        const QString beside = programDir.filePath(QStringLiteral("pictu-RZ"));
        if (QDir(beside).exists())
            return beside + QLatin1Char('/');
        return QDir::cleanPath(programDir.filePath(QStringLiteral(STATION_PICTURES_FROM_BIN))) + QLatin1Char('/');
    }();
    return folder;
#endif
}

QString picturePath(const QString &fileName)
{
    return pictureFolder() + fileName;
}

} // namespace station
