#include "pictures/picturecache.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

namespace {

enum class Replacement { Overwritten, RenamedOver, RemovedAndWritten };

void writePicture(const QString &path, const QColor &colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

QColor colourOf(const QPixmap &pixmap)
{
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
}

} // namespace

Q_DECLARE_METATYPE(Replacement)

class PictureCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesAFileOnce()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("led.png"));
        writePicture(path, Qt::red);
        PictureCache cache;
        const QPixmap first = cache.picture(path, nullptr);
        QCOMPARE(colourOf(first), QColor(Qt::red));
        QCOMPARE(cache.picture(path, nullptr).cacheKey(), first.cacheKey());
    }

    void showsAReplacedFile_data()
    {
        QTest::addColumn<Replacement>("replacement");
        QTest::newRow("overwritten in place") << Replacement::Overwritten;
        QTest::newRow("renamed over") << Replacement::RenamedOver;
        QTest::newRow("removed, then written") << Replacement::RemovedAndWritten;
    }

    void showsAReplacedFile()
    {
        QFETCH(Replacement, replacement);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("led.png"));
        writePicture(path, Qt::red);
        PictureCache cache;
        QCOMPARE(colourOf(cache.picture(path, nullptr)), QColor(Qt::red));
        switch (replacement) {
        case Replacement::Overwritten:
            writePicture(path, Qt::blue);
            break;
        case Replacement::RenamedOver: {
            const QString other = folder.filePath(QStringLiteral("new.png"));
            writePicture(other, Qt::blue);
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(other, path));
            break;
        }
        case Replacement::RemovedAndWritten:
            QVERIFY(QFile::remove(path));
            QTRY_VERIFY(cache.picture(path, nullptr).isNull());
            writePicture(path, Qt::blue);
            break;
        }
        QTRY_COMPARE(colourOf(cache.picture(path, nullptr)), QColor(Qt::blue));
    }

    void unreadableFileGivesItsReasonAndIsReadAgain()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("led.png"));
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        PictureCache cache;
        QString error;
        QVERIFY(cache.picture(path, &error).isNull());
        QVERIFY(!error.isEmpty());
        writePicture(path, Qt::green);
        QCOMPARE(colourOf(cache.picture(path, nullptr)), QColor(Qt::green));
    }
};

QTEST_MAIN(PictureCacheTest)
#include "picturecachetest.moc"
