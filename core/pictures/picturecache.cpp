#include "picturecache.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

namespace station {

PictureCache::PictureCache(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &PictureCache::forgetAll);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PictureCache::forgetAll);
}

PictureCache &PictureCache::instance()
{
    static QPointer<PictureCache> cache;
    if (!cache)
        cache = new PictureCache(QCoreApplication::instance());
    return *cache;
}

QPixmap PictureCache::picture(const QString &path, QString *error)
{
    if (const auto known = m_pictures.constFind(path); known != m_pictures.cend())
        return *known;
    // Watched before the read, so that a change during the read is not missed.
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(path) && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    m_pictures.insert(path, pixmap);
    return pixmap;
}

void PictureCache::forgetAll()
{
    m_pictures.clear();
}

} // namespace station
