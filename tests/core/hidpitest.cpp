/*
 * Checks which pictures a PictureBox shows on a double-density screen, and which file
 * pictureFileFor picks for a given density. The widget tests compare a grab of the box with the
 * expected 2x image, pixel for pixel. They depend on the scale factor that main sets before the
 * application exists.
 */
#include "artwork.h"
#include "picturebox.h"
#include "picturefolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

// Runs on a screen of two device pixels a dot (QT_SCALE_FACTOR=2, set in main).
class HiDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void screenIsDoubleDensity();
    void builtInPictureIsPaintedAtTheScreensDensity();
    void folderPictureUsesTheDoubleDensityFile();
    void fileForTheScreen_data();
    void fileForTheScreen();
};

namespace {

// Drops the alpha channel and settles on one format, since a widget grab and a painted or loaded
// image may differ in both.
QImage opaque(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void HiDpiTest::screenIsDoubleDensity()
{
    QWidget widget;
    // The other widget tests expect twice the pixels, so a failure here explains theirs.
    QCOMPARE(widget.devicePixelRatioF(), 2.0);
}

void HiDpiTest::builtInPictureIsPaintedAtTheScreensDensity()
{
    const QString name = QStringLiteral("logo");
    const QSize size = artwork::naturalSize(name);
    PictureBox box(PictureBox::Role::Decoration, nullptr);
    // At its natural size the box has no reason to scale, so the pixels can be compared exactly.
    box.resize(size);
    box.setBuiltIn(name);
    // The hint stays in device-independent units, although the picture shown has twice as many
    // pixels each way.
    QCOMPARE(box.sizeHint(), size);
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.size(), size * 2);
    // Painted at twice the pixels, not the 1x picture stretched.
    QCOMPARE(opaque(shown), opaque(artwork::paint(name, size, 2.0)));
}

void HiDpiTest::folderPictureUsesTheDoubleDensityFile()
{
    const QString name = artwork::folderFiles().first();
    const QString sharpFile = picturePath(artwork::doubleDensityName(name));
    QImage sharp(sharpFile);
    QVERIFY2(!sharp.isNull(), qPrintable(sharpFile));
    const QSize size = artwork::naturalSize(name);
    QCOMPARE(sharp.size(), size * 2);
    PictureBox box(PictureBox::Role::Decoration, nullptr);
    box.resize(size);
    showPicture(&box, name);
    // The box reports the plain name even though the pixels come from the 2x file.
    QCOMPARE(box.pictureFile(), name);
    QCOMPARE(opaque(box.grab().toImage()), opaque(sharp));
}

void HiDpiTest::fileForTheScreen_data()
{
    QTest::addColumn<QStringList>("present"); // oldest first
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("chosen");
    // The sharp file comes second and is therefore the newer of the two.
    const QStringList both{"led-c.jpg", "led-c@2x.jpg"};
    QTest::newRow("both at 2x") << both << 2.0 << "led-c@2x.jpg";
    QTest::newRow("both at 1.5x") << both << 1.5 << "led-c@2x.jpg";
    QTest::newRow("both at 1x") << both << 1.0 << "led-c.jpg";
    QTest::newRow("only the plain one at 2x") << QStringList{"led-c.jpg"} << 2.0 << "led-c.jpg";
    QTest::newRow("only the 2x one at 2x") << QStringList{"led-c@2x.jpg"} << 2.0 << "led-c@2x.jpg";
    // With nothing on disk the plain name is still returned, not an empty path.
    QTest::newRow("neither at 2x") << QStringList{} << 2.0 << "led-c.jpg";
    // A user replaced the plain picture after the build wrote both.
    QTest::newRow("user's newer plain one") << QStringList{"led-c@2x.jpg", "led-c.jpg"} << 2.0 << "led-c.jpg";
}

void HiDpiTest::fileForTheScreen()
{
    QFETCH(QStringList, present);
    QFETCH(qreal, ratio);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    // Files written in quick succession could share a time stamp, so times are set by hand. They
    // begin 100 seconds ago and step by 10: of two files the second is 90 seconds old, still in
    // the past.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-100);
    for (qsizetype i = 0; i < present.size(); ++i) {
        QFile file(folder + present.at(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(start.addSecs(10 * i), QFileDevice::FileModificationTime));
    }
    QCOMPARE(pictureFileFor(folder, QStringLiteral("led-c.jpg"), ratio), folder + chosen);
}

int main(int argc, char **argv)
{
    // Qt reads the variable while the application is being constructed, so it must be set first.
    // That is why main is written out here instead of using QTEST_MAIN.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hidpitest.moc"
