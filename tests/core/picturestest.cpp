/*
 * Checks which path a picture name leads to and what a PictureBox shows with and without the file.
 * A name goes through picturePath to a file or through artwork::paint to a drawn image, and
 * showPicture brings one of the two into the box. The results are compared as grabbed pixels in
 * Format_RGB32, so a different storage format alone does not count as a difference.
 */
#include "artwork.h"
#include "picturebox.h"
#include "picturefolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace station;

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void folderLiesBesideThePrograms();
    void showPictureLoadsTheFolderFile();
    void missingFileShowsTheBuiltInPicture();
};

void PicturesTest::folderLiesBesideThePrograms()
{
    const QString folder = pictureFolder();
    QVERIFY(folder.endsWith(QLatin1Char('/')));
    QCOMPARE(QDir(folder).dirName(), QStringLiteral("pictu-RZ"));
    QCOMPARE(picturePath(QStringLiteral("led-c.jpg")), folder + QStringLiteral("led-c.jpg"));
}

void PicturesTest::showPictureLoadsTheFolderFile()
{
    const QStringList files = artwork::folderFiles();
    QVERIFY(!files.isEmpty());
    const QString file = files.first();
    const QImage decoded = QImage(picturePath(file)).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!decoded.isNull(), qPrintable(picturePath(file)));
    // The fallback paints the same artwork: the file's compression is what tells the two apart.
    const QImage painted = artwork::paint(file, decoded.size()).convertToFormat(QImage::Format_RGB32);
    // Without this difference the last comparison would also pass for a box that had painted the
    // fallback.
    QVERIFY2(decoded != painted, "the folder file cannot be told from the painted fallback");
    PictureBox box(PictureBox::Role::Decoration, nullptr);
    // QImage equality needs equal dimensions, so the box takes the size of the decoded file before
    // it is grabbed.
    box.resize(decoded.size());
    showPicture(&box, file);
    QCOMPARE(box.pictureFile(), file);
    QCOMPARE(box.grab().toImage().convertToFormat(QImage::Format_RGB32), decoded);
}

void PicturesTest::missingFileShowsTheBuiltInPicture()
{
    PictureBox box(PictureBox::Role::Decoration, nullptr);
    box.resize(20, 30);
    showPicture(&box, QStringLiteral("no-such-picture.jpg"));
    // The box keeps the requested name even when no file stands behind it.
    QCOMPARE(box.pictureFile(), QStringLiteral("no-such-picture.jpg"));
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.size(), QSize(20, 30));
    // The placeholder is drawn, not left blank.
    const QImage reference = artwork::paint(QStringLiteral("no-such-picture.jpg"), QSize(20, 30));
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(PicturesTest)
#include "picturestest.moc"
