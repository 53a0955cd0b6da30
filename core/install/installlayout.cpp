#include "installlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace station {

namespace {

QString besideOrInstalled(const QString &name, const QString &installedFromBin)
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programDir.filePath(installedFromBin));
}

} // namespace

QString installedPath(Installed what)
{
    switch (what) {
    case Installed::PictureFolder:
        return besideOrInstalled(QStringLiteral("pictu-RZ"), QStringLiteral(STATION_PICTURES_FROM_BIN));
    case Installed::ChartModule:
        return besideOrInstalled(QStringLiteral(STATION_CHART_MODULE_NAME), QStringLiteral(STATION_CHART_MODULE_FROM_BIN));
    }
    return {};
}

} // namespace station
