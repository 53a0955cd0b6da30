/*
 * Exercises PictureCache against real files in temporary folders: reuse of decoded pictures,
 * decoding at the size of the place, the byte limit, and noticing files that change. Pictures are
 * filled with a single colour, so one pixel tells which version of a file was decoded. Checks that
 * depend on a change being noticed are mostly retried while events run, because the cache may
 * learn of it with a delay.
 */
#include "picturecache.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

namespace {

enum class Replacement { Overwritten, RenamedOver, RemovedAndWritten };

// The extension of the path decides the image format. QVERIFY needs a function returning void, and
// on failure it leaves this helper alone while the test is marked as failed.
void writePicture(const QString &path, const QColor &colour, QSize size = QSize(4, 4))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

QColor colourOf(const QPixmap &pixmap)
{
    // A null pixmap gives an invalid colour, which equals none of the expected ones, so a retried
    // comparison goes on waiting instead of reading a pixel that does not exist.
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
}

} // namespace

Q_DECLARE_METATYPE(Replacement)

class PictureCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesAFileOnce_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("plain screen") << qreal(1);
        QTest::newRow("twice the density") << qreal(2);
    }

    void decodesAFileOnce()
    {
        QFETCH(qreal, ratio);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("led.png"));
        writePicture(path, Qt::red);
        PictureCache cache;
        const QPixmap first = cache.picture(path, ratio, {}, nullptr);
        QCOMPARE(colourOf(first), QColor(Qt::red));
        QCOMPARE(first.devicePixelRatio(), ratio);
        // A second decoding would produce a pixmap with a new key, so equal keys show that the
        // first one was handed out again.
        QCOMPARE(cache.picture(path, ratio, {}, nullptr).cacheKey(), first.cacheKey());
    }

    void aPictureLargerThanItsPlaceIsDecodedAtThePlace_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<qreal>("screenRatio");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<qreal>("decodedRatio");

        // The decoded picture takes the shape of the place, 100 by 80, and does not keep the 4:3
        // proportions of the file.
        QTest::newRow("far larger, plain screen") << QSize(4000, 3000) << qreal(1) << QSize(100, 80) << qreal(1);
        // The place counts in device-independent units: 100 by 80 at density 2 becomes 200 by 160
        // pixels.
        QTest::newRow("far larger, twice the density") << QSize(4000, 3000) << qreal(2) << QSize(200, 160) << qreal(2);
        // Exceeding the place in one direction is enough. The height of 500 is over 80, so the
        // width of 50 is brought to 100 as well.
        QTest::newRow("larger one way only") << QSize(50, 500) << qreal(1) << QSize(100, 80) << qreal(1);
        QTest::newRow("smaller: its own size") << QSize(60, 40) << qreal(1) << QSize(60, 40) << qreal(1);
    }

    void aPictureLargerThanItsPlaceIsDecodedAtThePlace()
    {
        QFETCH(QSize, natural);
        QFETCH(qreal, screenRatio);
        QFETCH(QSize, decoded);
        QFETCH(qreal, decodedRatio);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lamp1.jpg"));
        writePicture(path, Qt::white, natural);
        PictureCache cache;
        // The screen's density travels in the PicturePlace, apart from the ratio argument, which
        // stays at 1 here.
        const QPixmap pixmap = cache.picture(path, 1, PicturePlace{QSize(100, 80), screenRatio}, nullptr);
        QCOMPARE(pixmap.size(), decoded);
        QCOMPARE(pixmap.devicePixelRatio(), decodedRatio);
        QCOMPARE(colourOf(pixmap), QColor(Qt::white));
    }

    void decodedPicturesStayWithinTheirBytes()
    {
        QTemporaryDir folder;
        PictureCache cache;
        const QSize large(1600, 1200); // 7.5 MiB decoded
        for (int file = 0; file < 12; ++file) {
            const QString path = folder.filePath(QStringLiteral("lamp%1.png").arg(file));
            writePicture(path, Qt::yellow, large);
            QCOMPARE(cache.picture(path, 1, {}, nullptr).size(), large); // at its own size when asked so
            QVERIFY2(cache.pictureBytes() <= PictureCache::PictureBytes, qPrintable(QString::number(cache.pictureBytes())));
        }
        // A cache that kept nothing would also respect the limit, so it must still be more than
        // half full after the last picture.
        QVERIFY(cache.pictureBytes() > PictureCache::PictureBytes / 2);
    }

    void newerPlainFileTakesOverFromTheSharpOne()
    {
        QTemporaryDir folder;
        const QString folderPath = folder.path() + QLatin1Char('/');
        const QString plain = folderPath + QStringLiteral("led.png");
        const QString sharp = folderPath + QStringLiteral("led@2x.png");
        writePicture(plain, Qt::red);
        writePicture(sharp, Qt::red);
        QFile sharpFile(sharp);
        // Setting a file time needs an open file, and ReadWrite opens it without truncating the
        // picture.
        QVERIFY(sharpFile.open(QIODevice::ReadWrite));
        // Both files were just written and could carry the same time, so the sharp one is moved 60
        // seconds ahead to be clearly the newer.
        QVERIFY(sharpFile.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        sharpFile.close();
        PictureCache cache;
        QCOMPARE(cache.fileFor(folderPath, QStringLiteral("led.png"), 2), sharp);
        QCOMPARE(cache.fileFor(folderPath, QStringLiteral("led.png"), 1), plain);
        QFile plainFile(plain);
        QVERIFY(plainFile.open(QIODevice::ReadWrite));
        // 120 seconds ahead overtakes the 60 given to the sharp file.
        QVERIFY(plainFile.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
        plainFile.close();
        // The earlier answer for density 2 may be remembered, so the question is repeated until
        // the change has been noticed.
        QTRY_COMPARE(cache.fileFor(folderPath, QStringLiteral("led.png"), 2), plain);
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
        // Loads the red picture into the cache first; without this there would be nothing outdated
        // to replace.
        QCOMPARE(colourOf(cache.picture(path, 1, {}, nullptr)), QColor(Qt::red));
        switch (replacement) {
        case Replacement::Overwritten:
            writePicture(path, Qt::blue);
            break;
        case Replacement::RenamedOver: {
            const QString other = folder.filePath(QStringLiteral("new.png"));
            writePicture(other, Qt::blue);
            // QFile::rename does not overwrite an existing file, so the old one has to go first.
            // The cache is not asked in between, unlike in the case below.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(other, path));
            break;
        }
        case Replacement::RemovedAndWritten:
            QVERIFY(QFile::remove(path));
            // Waits until the cache has noticed the removal, so that the new file appears at a
            // path already known to be empty.
            QTRY_VERIFY(cache.picture(path, 1, {}, nullptr).isNull());
            writePicture(path, Qt::blue);
            break;
        }
        QTRY_COMPARE(colourOf(cache.picture(path, 1, {}, nullptr)), QColor(Qt::blue));
    }

    void unreadableFileGivesItsReasonAndIsReadAgain()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("led.png"));
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The name promises a PNG but the content is plain text, so the file opens and its
        // decoding fails.
        broken.write("not a picture");
        broken.close();
        PictureCache cache;
        QString error;
        QVERIFY(cache.picture(path, 1, {}, &error).isNull());
        QVERIFY(!error.isEmpty());
        writePicture(path, Qt::green);
        // Compared without retrying: the very next request must read the file again, so a failure
        // may not be remembered.
        QCOMPARE(colourOf(cache.picture(path, 1, {}, nullptr)), QColor(Qt::green));
    }
};

// Pixmaps need a GUI application, and the retrying checks need its event handling.
QTEST_MAIN(PictureCacheTest)
#include "picturecachetest.moc"
