#include "picturecache.h"

#include "artwork.h"
#include "picturefolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include <algorithm>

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

void PictureCache::watch(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(path) && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
}

QString PictureCache::fileFor(const QString &folder, const QString &fileName, qreal devicePixelRatio)
{
    const QString key = folder + fileName + (devicePixelRatio > 1 ? QStringLiteral(" sharp") : QString());
    if (const auto known = m_files.constFind(key); known != m_files.cend())
        return *known;
    // Both files decide the choice: a change to either makes it again.
    watch(folder + fileName);
    watch(folder + artwork::doubleDensityName(fileName));
    const QString chosen = pictureFileFor(folder, fileName, devicePixelRatio);
    m_files.insert(key, chosen);
    return chosen;
}

QPixmap PictureCache::picture(const QString &path, qreal fileRatio, const PicturePlace &place, QString *error)
{
    const QSize most = place.size.isEmpty() ? QSize() : (QSizeF(place.size) * place.screenRatio).toSize();
    const QString key = QStringLiteral("%1 %2 %3x%4").arg(path).arg(fileRatio).arg(most.width()).arg(most.height());
    if (const QPixmap *known = m_pictures.object(key))
        return *known;
    // Watched before the read, so that a change during the read is not missed.
    watch(path);
    QImageReader reader(path);
    const QSize natural = reader.size();
    // Drawn stretched over the control as it is, so decoded at that shape when it is larger.
    const bool larger = most.isValid() && natural.isValid()
        && (natural.width() > most.width() || natural.height() > most.height());
    if (larger)
        reader.setScaledSize(most);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(larger ? place.screenRatio : fileRatio);
    const qint64 bytes = qint64(image.sizeInBytes());
    m_pictures.insert(key, new QPixmap(pixmap), int(std::max<qint64>(1, bytes >> 10)));
    return pixmap;
}

QPixmap PictureCache::builtIn(const QString &name, QSize size, qreal devicePixelRatio)
{
    const QString key = QStringLiteral("%1 %2x%3 %4").arg(name).arg(size.width()).arg(size.height()).arg(devicePixelRatio);
    if (const auto known = m_builtIns.constFind(key); known != m_builtIns.cend())
        return *known;
    const QPixmap pixmap = QPixmap::fromImage(artwork::paint(name, size, devicePixelRatio));
    m_builtIns.insert(key, pixmap);
    return pixmap;
}

void PictureCache::forgetAll()
{
    m_files.clear();
    m_pictures.clear();
}

} // namespace station
