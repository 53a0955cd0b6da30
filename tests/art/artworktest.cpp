#include "artwork.h"
#include "artworklamps.h"
#include "artworkleds.h"
#include "artworksegments.h"
#include "twips.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>

using namespace station::artwork;

namespace {

QSize twips(int width, int height)
{
    return fromTwips(width, height);
}

int window(int twips)
{
    return station::twipsToPixels(twips);
}

double meanLuminance(const QImage &image, QPointF centre, int radius)
{
    double sum = 0;
    int pixels = 0;
    for (int y = int(centre.y()) - radius; y <= int(centre.y()) + radius; ++y) {
        for (int x = int(centre.x()) - radius; x <= int(centre.x()) + radius; ++x) {
            if (std::hypot(x - centre.x(), y - centre.y()) <= radius + 0.5) {
                sum += qGray(image.pixel(x, y));
                ++pixels;
            }
        }
    }
    return sum / pixels;
}

// Mean over pixels and channels of the absolute difference.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The largest difference of one channel of one pixel: whether the two differ visibly anywhere.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

QString segmentLetters(int digit)
{
    static const std::array<const char *, 10> letters = {"abcdef", "bc",     "abdeg", "abcdg", "bcfg",
                                                         "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    return QString::fromLatin1(letters[digit]);
}

} // namespace

class ArtworkTest : public QObject
{
    Q_OBJECT

private slots:
    void folderHoldsTheFilesThePanelsLoad();
    void naturalSizeIsTheSizeOfTheControl_data();
    void naturalSizeIsTheSizeOfTheControl();
    void paintsAtTheAskedSize_data();
    void paintsAtTheAskedSize();
    void placeholderNamesTheUnknownKey();
    void litIsBrighterThanDark_data();
    void litIsBrighterThanDark();
    void variantsDiffer_data();
    void variantsDiffer();
    void digitLightsItsSegments_data();
    void digitLightsItsSegments();
    void thermometerTubeRunsUnderTheColumn();
    void cardLedsLieUnderTheCardRow();
};

void ArtworkTest::folderHoldsTheFilesThePanelsLoad()
{
    QStringList expected = {"led-c.jpg", "led-n.jpg", "ledc1.jpg", "ledb1.jpg", "displayG.jpg", "displaypG.jpg",
                            "displayrG.jpg", "displaypD.jpg"};
    for (int n = 1; n <= 8; ++n)
        expected << QStringLiteral("lampon%1.jpg").arg(n) << QStringLiteral("lampoff%1.jpg").arg(n);
    for (int digit = 0; digit <= 9; ++digit)
        expected << QStringLiteral("display%1.jpg").arg(digit) << QStringLiteral("display%1g.jpg").arg(digit);
    QStringList files = folderFiles();
    files.sort();
    expected.sort();
    QCOMPARE(files, expected);
}

void ArtworkTest::naturalSizeIsTheSizeOfTheControl_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("size");
    auto row = [](const QString &key, QSize size) { QTest::newRow(qPrintable(key)) << key << size; };
    for (const char *key : {"led-c.jpg", "led-n.jpg", "led"})
        row(key, twips(345, 735));
    row("ledc1.jpg", twips(330, 390));
    row("ledb1.jpg", twips(330, 390));
    for (int n = 1; n <= 8; ++n) {
        row(QStringLiteral("lampon%1.jpg").arg(n), twips(630, 1050));
        row(QStringLiteral("lampoff%1.jpg").arg(n), twips(630, 1050));
    }
    row("lamp", twips(630, 1050));
    for (int digit = 0; digit <= 9; ++digit) {
        row(QStringLiteral("display%1.jpg").arg(digit), twips(540, 660));
        row(QStringLiteral("display%1g.jpg").arg(digit), twips(540, 660));
        row(QStringLiteral("digit-%1").arg(digit), twips(540, 660));
    }
    for (const char *key : {"displayG.jpg", "displaypG.jpg", "displayrG.jpg", "displaypD.jpg", "point", "segments"})
        row(key, twips(540, 660));
    row("logo", twips(2550, 495));
    row("credits", twips(1380, 1605));
    row("thermometer", QSize(29, 176));
    row("card-rt2041", twips(5310, 4830));
    row("card-rt2043", twips(4605, 3030));
    row("card-rt2045", twips(4425, 3300));
    row("card-rt2047", twips(4665, 3240));
}

void ArtworkTest::naturalSizeIsTheSizeOfTheControl()
{
    QFETCH(QString, key);
    QFETCH(QSize, size);
    QCOMPARE(naturalSize(key), size);
    // Without a size asked for, the picture comes at its natural size, and it shows something.
    const QImage image = paint(key, QSize());
    QCOMPARE(image.size(), size);
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
        }
    }
    QVERIFY2(lightest - darkest > 80, "the picture is nearly of one colour");
}

void ArtworkTest::paintsAtTheAskedSize_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("size");
    QTest::newRow("led in a card-row control") << "led" << QSize(22, 26);
    QTest::newRow("credits as a window icon") << "credits" << QSize(32, 32);
    QTest::newRow("lamp stretched") << "lampon3.jpg" << QSize(84, 70);
    QTest::newRow("card shrunk") << "card-rt2047" << QSize(100, 60);
    QTest::newRow("unknown") << "no-such-picture.jpg" << QSize(23, 49);
    QTest::newRow("unknown, tiny") << "x" << QSize(3, 2);
}

void ArtworkTest::paintsAtTheAskedSize()
{
    QFETCH(QString, key);
    QFETCH(QSize, size);
    QCOMPARE(paint(key, size).size(), size);
}

void ArtworkTest::placeholderNamesTheUnknownKey()
{
    const QSize size(60, 40);
    const QImage first = paint(QStringLiteral("missing-a.jpg"), size);
    const QImage second = paint(QStringLiteral("missing-b.jpg"), size);
    QCOMPARE(first.size(), size);
    QVERIFY2(first != second, "two unknown names give the same picture");
    QVERIFY(!naturalSize(QStringLiteral("missing-a.jpg")).isEmpty());
}

void ArtworkTest::litIsBrighterThanDark_data()
{
    QTest::addColumn<QString>("lit");
    QTest::addColumn<QString>("dark");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<int>("radius");
    const QRectF preview(QPointF(0, 0), QSizeF(twips(345, 735)));
    const QRectF card(QPointF(0, 0), QSizeF(twips(330, 390)));
    QTest::newRow("preview LED") << "led-c.jpg" << "led-n.jpg" << ledCentre(preview, LedMount::Loose) << 2;
    QTest::newRow("card LED") << "ledc1.jpg" << "ledb1.jpg" << ledCentre(card, LedMount::OnCard) << 2;
    for (int n = 1; n <= 8; ++n) {
        QTest::addRow("lamp %d", n) << QStringLiteral("lampon%1.jpg").arg(n) << QStringLiteral("lampoff%1.jpg").arg(n)
                                    << lampGlassCentre() << 13;
    }
}

void ArtworkTest::litIsBrighterThanDark()
{
    QFETCH(QString, lit);
    QFETCH(QString, dark);
    QFETCH(QPointF, centre);
    QFETCH(int, radius);
    const double litLuminance = meanLuminance(paint(lit, naturalSize(lit)), centre, radius);
    const double darkLuminance = meanLuminance(paint(dark, naturalSize(dark)), centre, radius);
    QVERIFY2(litLuminance > darkLuminance + 30,
             qPrintable(QStringLiteral("lit %1, dark %2").arg(litLuminance).arg(darkLuminance)));
}

void ArtworkTest::variantsDiffer_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    for (int digit = 0; digit <= 9; ++digit) {
        QTest::addRow("digit %d highlighted", digit)
            << QStringLiteral("display%1.jpg").arg(digit) << QStringLiteral("display%1g.jpg").arg(digit);
    }
    QTest::newRow("point highlighted") << "displayG.jpg" << "displaypG.jpg";
    QTest::newRow("point as diagram") << "displayG.jpg" << "displayrG.jpg";
    QTest::newRow("eight as diagram") << "display8.jpg" << "displaypD.jpg";
    QTest::newRow("lamps numbered") << "lampon1.jpg" << "lampon2.jpg";
    QTest::newRow("dark lamps numbered") << "lampoff7.jpg" << "lampoff8.jpg";
}

void ArtworkTest::variantsDiffer()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const int difference = largestDifference(paint(first, naturalSize(first)), paint(second, naturalSize(second)));
    QVERIFY2(difference > 100, qPrintable(QStringLiteral("largest difference %1").arg(difference)));
}

void ArtworkTest::digitLightsItsSegments_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("letters");
    for (int digit = 0; digit <= 9; ++digit) {
        for (const QString &pattern : {QStringLiteral("display%1.jpg"), QStringLiteral("display%1g.jpg"),
                                       QStringLiteral("digit-%1")}) {
            const QString key = pattern.arg(digit);
            QTest::newRow(qPrintable(key)) << key << segmentLetters(digit);
        }
    }
    QTest::newRow("segments") << "segments" << segmentLetters(8);
    for (const char *key : {"displayG.jpg", "displaypG.jpg", "point"})
        QTest::newRow(key) << key << "p";
}

void ArtworkTest::digitLightsItsSegments()
{
    QFETCH(QString, key);
    QFETCH(QString, letters);
    const QImage image = paint(key, naturalSize(key));
    const std::array<std::pair<char, Segment>, 8> segments = {{{'a', Segment::A},
                                                               {'b', Segment::B},
                                                               {'c', Segment::C},
                                                               {'d', Segment::D},
                                                               {'e', Segment::E},
                                                               {'f', Segment::F},
                                                               {'g', Segment::G},
                                                               {'p', Segment::Point}}};
    double dimmestLit = 255;
    double brightestDark = 0;
    for (const auto &[letter, segment] : segments) {
        const double luminance = meanLuminance(image, segmentCentre(segment), 1);
        if (letters.contains(QLatin1Char(letter)))
            dimmestLit = std::min(dimmestLit, luminance);
        else
            brightestDark = std::max(brightestDark, luminance);
    }
    QVERIFY2(dimmestLit > brightestDark + 40,
             qPrintable(QStringLiteral("lit from %1, dark up to %2").arg(dimmestLit).arg(brightestDark)));
}

void ArtworkTest::thermometerTubeRunsUnderTheColumn()
{
    // RT2045 places the picture at 6480, 2400 and draws the column at x 6675 to 6715 (both
    // pixels included), from the base line y 4850 (0 °C) up to 2850 (100 °C).
    const QImage image = paint(QStringLiteral("thermometer"), naturalSize(QStringLiteral("thermometer")));
    const int left = window(6675) - window(6480);
    const int right = window(6715) - window(6480);
    const int top = window(2850) - window(2400);
    const int base = window(4850) - window(2400);
    for (int y = top; y < base; ++y) {
        for (int x = left; x <= right; ++x)
            QVERIFY2(qGray(image.pixel(x, y)) > 220, qPrintable(QStringLiteral("no bore at %1, %2").arg(x).arg(y)));
    }
    // The column rises out of a filled bulb below the base line.
    const QRgb bulb = image.pixel((left + right) / 2, base + 5);
    QVERIFY2(qRed(bulb) > qGreen(bulb) + 60, "no bulb under the base line");
}

void ArtworkTest::cardLedsLieUnderTheCardRow()
{
    // RT2041 lays Image5 to Image12 (330 x 390 twips, top 2040) over its card picture at 4920, 1680.
    const QImage card = paint(QStringLiteral("card-rt2041"), naturalSize(QStringLiteral("card-rt2041")));
    const QImage dark = paint(QStringLiteral("ledb1.jpg"), naturalSize(QStringLiteral("ledb1.jpg")));
    for (int left : {6610, 7040, 7440, 7800, 8170, 8600, 9000, 9360}) {
        const QRect place(window(left) - window(4920), window(2040) - window(1680), dark.width(), dark.height());
        const double difference = meanDifference(card.copy(place), dark);
        QVERIFY2(difference < 4, qPrintable(QStringLiteral("LED at %1 differs by %2").arg(left).arg(difference)));
    }
}

QTEST_MAIN(ArtworkTest)
#include "artworktest.moc"
