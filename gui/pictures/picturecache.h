#pragma once

#include <QCache>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QPixmap>

namespace station {

// Where a picture is shown: the control's size, and the device pixels a dot of the screen it is
// on. An empty size asks for the picture at its own size.
struct PicturePlace
{
    QSize size;
    qreal screenRatio = 1;
};

// Decoded picture files, kept until a file or its folder changes on disk: a program that shows
// the same pictures again and again reads each file once, and a picture the user replaces shows
// from the next time it is used.
class PictureCache : public QObject
{
    Q_OBJECT

public:
    explicit PictureCache(QObject *parent = nullptr);

    // The one cache of the program, living as long as the application object.
    static PictureCache &instance();

    // The file of the folder to show for fileName on a screen of that density (pictureFileFor).
    QString fileFor(const QString &folder, const QString &fileName, qreal devicePixelRatio);

    // Decoded pictures are kept up to this many bytes; the least recently used go first.
    static constexpr qint64 PictureBytes = 64 << 20;

    // The picture in the file at path, made at fileRatio device pixels a dot; one larger than its
    // place is decoded at the place's size in device pixels, so that a large file costs no more
    // memory than the control shows. A null pixmap, and the reason in error, when it cannot be read.
    QPixmap picture(const QString &path, qreal fileRatio, const PicturePlace &place, QString *error);
    // Bytes held by the decoded pictures.
    qint64 pictureBytes() const { return qint64(m_pictures.totalCost()) << 10; }

    // The built-in picture called name, painted at size for that device pixel ratio once and
    // shared by every control that shows it so.
    QPixmap builtIn(const QString &name, QSize size, qreal devicePixelRatio);

private:
    void watch(const QString &path);
    void forgetAll();

    QFileSystemWatcher m_watcher;
    QHash<QString, QString> m_files;
    // Costs in KiB.
    QCache<QString, QPixmap> m_pictures{int(PictureBytes >> 10)};
    QHash<QString, QPixmap> m_builtIns;
};

} // namespace station
