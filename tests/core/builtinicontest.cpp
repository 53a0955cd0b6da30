/*
 * Puts the same questions to builtInIcon and to a plain QIcon, so that Qt's own choice among ready
 * pictures supplies the expected answer. The reference comes from everyPaintingAdded, which fills
 * it with artwork::paint results at densities 1.0 and 2.0. Offered sizes, pixmaps in several modes
 * and drawing through a QPainter are compared, the pixmap cases being fed from a data table. Name
 * and sizes must be the same on both sides, or a comparison means nothing.
 */
#include "artwork.h"
#include "picturebox.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

using namespace station;

// The data table carries the mode in a column, which addColumn and QFETCH handle through the
// meta-type system.
Q_DECLARE_METATYPE(QIcon::Mode)

// The built-in icons against an icon that holds every painting from the start, the way they
// were made before they were painted on demand.
class BuiltInIconTest : public QObject
{
    Q_OBJECT

private slots:
    void sameSizesAsEveryPaintingAdded();
    void samePixmapsAsEveryPaintingAdded_data();
    void samePixmapsAsEveryPaintingAdded();
    void paintsIntoARectangle();
};

namespace {

// Painted at both densities these give pictures of 16, 32, 48 and 32, 64, 96 pixels, so 32 arises
// twice: from 32 at 1x and from 16 at 2x.
const QList<QSize> windowIconSizes{QSize(16, 16), QSize(32, 32), QSize(48, 48)};
const QList<QSize> ledIconSizes{QSize(8, 17)};

QIcon everyPaintingAdded(const QString &name, const QList<QSize> &sizes)
{
    // Pictures go in size by size, 1x before 2x: for the window icon 16, 32, 32, 64, 48, 96
    // pixels. Comparing the lists of available sizes heeds order, so changing these loops can
    // change the result.
    QIcon icon;
    for (const QSize &size : sizes) {
        for (const qreal ratio : {1.0, 2.0})
            icon.addPixmap(QPixmap::fromImage(artwork::paint(name, size, ratio)));
    }
    return icon;
}

QImage pixels(const QPixmap &pixmap)
{
    // Images of different formats do not compare equal, so both sides are brought to one format
    // first.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

void BuiltInIconTest::sameSizesAsEveryPaintingAdded()
{
    const QString name = QStringLiteral("icon-rt2041");
    QIcon icon = builtInIcon(name, windowIconSizes);
    QIcon reference = everyPaintingAdded(name, windowIconSizes);
    QCOMPARE(icon.availableSizes(), reference.availableSizes());
    // The reference holds no picture added for Disabled, so this compares what is reported for a
    // mode without pictures of its own.
    QCOMPARE(icon.availableSizes(QIcon::Disabled), reference.availableSizes(QIcon::Disabled));
    // 8 lies below the smallest size, 20 between two sizes, 64 above the largest listed one, and
    // 100 by 50 is not square.
    for (const QSize asked : {QSize(8, 8), QSize(16, 16), QSize(20, 20), QSize(64, 64), QSize(100, 50)})
        QCOMPARE(icon.actualSize(asked), reference.actualSize(asked));
}

void BuiltInIconTest::samePixmapsAsEveryPaintingAdded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QIcon::Mode>("mode");
    const QString window = QStringLiteral("icon-rt2045");
    const QString led = QStringLiteral("led");
    // Every size the window icon offers, at both densities: what the X window gets.
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(48, 48), QSize(96, 96)}) {
        for (const qreal ratio : {1.0, 2.0})
            QTest::addRow("window %dpx at %.0fx", size.width(), ratio) << window << windowIconSizes << size << ratio << QIcon::Normal;
    }
    // Between and beyond the painted sizes, and at densities that were never painted.
    QTest::newRow("window 8px") << window << windowIconSizes << QSize(8, 8) << 1.0 << QIcon::Normal;
    QTest::newRow("window 20px") << window << windowIconSizes << QSize(20, 20) << 1.0 << QIcon::Normal;
    QTest::newRow("window 40 x 20") << window << windowIconSizes << QSize(40, 20) << 1.0 << QIcon::Normal;
    // 24 at 1.25 asks for 30 device pixels and at 1.5 for 36, which lie on either side of the
    // 32-pixel paintings.
    QTest::newRow("window 24px at 1.25x") << window << windowIconSizes << QSize(24, 24) << 1.25 << QIcon::Normal;
    QTest::newRow("window 24px at 1.5x") << window << windowIconSizes << QSize(24, 24) << 1.5 << QIcon::Normal;
    // 20 at 3x asks for 60 pixels, just under the 64-pixel painting, while 48 at 3x asks for 144,
    // beyond the largest at 96.
    QTest::newRow("window 20px at 3x") << window << windowIconSizes << QSize(20, 20) << 3.0 << QIcon::Normal;
    QTest::newRow("window 48px at 3x") << window << windowIconSizes << QSize(48, 48) << 3.0 << QIcon::Normal;
    // The input button's LED, as the button shows it in each state.
    for (const qreal ratio : {1.0, 2.0}) {
        QTest::addRow("led at %.0fx", ratio) << led << ledIconSizes << QSize(8, 17) << ratio << QIcon::Normal;
        QTest::addRow("led disabled at %.0fx", ratio) << led << ledIconSizes << QSize(8, 17) << ratio << QIcon::Disabled;
        QTest::addRow("led active at %.0fx", ratio) << led << ledIconSizes << QSize(8, 17) << ratio << QIcon::Active;
        QTest::addRow("led selected at %.0fx", ratio) << led << ledIconSizes << QSize(8, 17) << ratio << QIcon::Selected;
    }
    QTest::newRow("led smaller") << led << ledIconSizes << QSize(6, 6) << 1.0 << QIcon::Normal;
}

void BuiltInIconTest::samePixmapsAsEveryPaintingAdded()
{
    QFETCH(QString, name);
    QFETCH(QList<QSize>, sizes);
    QFETCH(QSize, asked);
    QFETCH(qreal, ratio);
    QFETCH(QIcon::Mode, mode);
    const QPixmap shown = builtInIcon(name, sizes).pixmap(asked, ratio, mode);
    const QPixmap expected = everyPaintingAdded(name, sizes).pixmap(asked, ratio, mode);
    // Two null pixmaps would agree in everything compared below, so an empty result has to fail
    // here.
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.size(), expected.size());
    QCOMPARE(shown.devicePixelRatio(), expected.devicePixelRatio());
    QCOMPARE(pixels(shown), pixels(expected));
    // A size that was painted shows its own painting at its own density, not another one scaled.
    if (mode == QIcon::Normal && sizes.contains(asked) && (ratio == 1.0 || ratio == 2.0))
        QCOMPARE(pixels(shown), artwork::paint(name, asked, ratio));
}

void BuiltInIconTest::paintsIntoARectangle()
{
    const QString name = QStringLiteral("icon-rt2049");
    for (const qreal ratio : {1.0, 2.0}) {
        // At 2x the canvas has 80 by 80 pixels but is still addressed as 40 by 40. The icon fills
        // 32 by 32, which leaves a white margin where painting outside the rectangle would show.
        QImage shown(QSize(40, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::white);
        // Both copies are taken before anything is drawn, so they start from the same white
        // canvas.
        const QImage blank = shown;
        QImage expected = shown;
        QPainter(&shown).drawPixmap(0, 0, builtInIcon(name, windowIconSizes).pixmap(QSize(32, 32), ratio));
        {
            // The scope ends this painter before the image is compared, as the temporary painter
            // above ends with its statement.
            QPainter painter(&expected);
            builtInIcon(name, windowIconSizes).paint(&painter, QRect(0, 0, 32, 32));
        }
        QCOMPARE(shown, expected);
        // Two canvases on which nothing was drawn would also be equal.
        QVERIFY(shown != blank);
    }
}

// QPixmap needs a GUI application, which this macro creates before the tests run.
QTEST_MAIN(BuiltInIconTest)
#include "builtinicontest.moc"
