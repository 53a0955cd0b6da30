#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QPixmap>

namespace station {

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

    // The picture in the file at path, made for that device pixel ratio; a null pixmap, and the
    // reason in error, when it cannot be read.
    QPixmap picture(const QString &path, qreal devicePixelRatio, QString *error);

    // The built-in picture called name, painted at size for that device pixel ratio once and
    // shared by every control that shows it so.
    QPixmap builtIn(const QString &name, QSize size, qreal devicePixelRatio);

private:
    void watch(const QString &path);
    void forgetAll();

    QFileSystemWatcher m_watcher;
    QHash<QString, QString> m_files;
    QHash<QString, QPixmap> m_pictures;
    QHash<QString, QPixmap> m_builtIns;
};

} // namespace station
