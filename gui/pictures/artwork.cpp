#include "artwork.h"

#include "artworkbrand.h"
#include "artworkcards.h"
#include "artworkicons.h"
#include "artworklamps.h"
#include "artworkleds.h"
#include "artworksegments.h"
#include "artworkthermometer.h"
#include "cardregistry.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace station::artwork {

namespace {

using Draw = std::function<void(QPainter &, const QSizeF &)>;

struct Entry
{
    QSize natural;
    Draw draw;
};

struct Catalogue
{
    QStringList folder;
    QHash<QString, Entry> entries;
};

constexpr QSize placeholderSize(48, 48);

// Most pictures are drawn on a grid of their natural size and scaled, keeping their proportions,
// to the size a control asks for.
Entry onGrid(QSize grid, std::function<void(QPainter &)> draw)
{
    return {grid, [grid, draw](QPainter &painter, const QSizeF &size) {
                const qreal scale = std::min(size.width() / grid.width(), size.height() / grid.height());
                painter.translate((size.width() - grid.width() * scale) / 2, (size.height() - grid.height() * scale) / 2);
                painter.scale(scale, scale);
                draw(painter);
            }};
}

// An LED lays itself out in whatever rectangle it gets; the built-in one shows the card's top
// view in the squat card-row controls and the side view in the tall preview controls.
Entry led(QSize natural, Light light, std::function<LedMount(const QSizeF &)> mountFor)
{
    return {natural, [light, mountFor](QPainter &painter, const QSizeF &size) {
                paintLed(painter, QRectF(QPointF(0, 0), size), colours::ledRed, light, mountFor(size));
            }};
}

auto fixedMount(LedMount mount)
{
    return [mount](const QSizeF &) { return mount; };
}

LedMount mountByShape(const QSizeF &size)
{
    return size.height() > size.width() * 1.4 ? LedMount::Loose : LedMount::OnCard;
}

Entry cell(Segments lit, CellLook look)
{
    return onGrid(cellGrid, [lit, look](QPainter &painter) { paintSegmentCell(painter, lit, look); });
}

Entry lamp(Light light, std::optional<int> number)
{
    return onGrid(lampGrid, [light, number](QPainter &painter) { paintLamp(painter, light, number); });
}

void addFolderFiles(Catalogue &catalogue)
{
    auto add = [&catalogue](const QString &name, Entry entry) {
        catalogue.folder << name;
        catalogue.entries.insert(name, std::move(entry));
    };
    // The preview row stands on the window, the card row over the card's own LEDs.
    const QSize previewLed = fromTwips(345, 735);
    const QSize cardLed = fromTwips(330, 390);
    add(QStringLiteral("led-c.jpg"), led(previewLed, Light::Lit, fixedMount(LedMount::Loose)));
    add(QStringLiteral("led-n.jpg"), led(previewLed, Light::Dark, fixedMount(LedMount::Loose)));
    add(QStringLiteral("ledc1.jpg"), led(cardLed, Light::Lit, fixedMount(LedMount::OnCard)));
    add(QStringLiteral("ledb1.jpg"), led(cardLed, Light::Dark, fixedMount(LedMount::OnCard)));
    for (int n = 1; n <= 8; ++n)
        add(QStringLiteral("lampon%1.jpg").arg(n), lamp(Light::Lit, n));
    for (int n = 1; n <= 8; ++n)
        add(QStringLiteral("lampoff%1.jpg").arg(n), lamp(Light::Dark, n));
    for (int digit = 0; digit <= 9; ++digit)
        add(QStringLiteral("display%1.jpg").arg(digit), cell(digitSegments(digit), CellLook::Plain));
    for (int digit = 0; digit <= 9; ++digit)
        add(QStringLiteral("display%1g.jpg").arg(digit), cell(digitSegments(digit), CellLook::Highlighted));
    add(QStringLiteral("displayG.jpg"), cell(Segment::Point, CellLook::Plain));
    add(QStringLiteral("displaypG.jpg"), cell(Segment::Point, CellLook::Highlighted));
    // Shown in the point and the segment diagram while the diagram is explained.
    add(QStringLiteral("displayrG.jpg"), cell(Segment::Point, CellLook::Diagram));
    add(QStringLiteral("displaypD.jpg"), cell(digitSegments(8), CellLook::Diagram));
}

void addBuiltIns(Catalogue &catalogue)
{
    auto add = [&catalogue](const QString &name, Entry entry) { catalogue.entries.insert(name, std::move(entry)); };
    add(QStringLiteral("logo"), onGrid(logoGrid, paintLogo));
    add(QStringLiteral("credits"), onGrid(creditsGrid, paintCredits));
    add(QStringLiteral("led"), led(fromTwips(345, 735), Light::Dark, mountByShape));
    add(QStringLiteral("lamp"), lamp(Light::Dark, std::nullopt));
    for (int digit = 0; digit <= 9; ++digit)
        add(QStringLiteral("digit-%1").arg(digit), cell(digitSegments(digit), CellLook::Plain));
    add(QStringLiteral("point"), cell(Segment::Point, CellLook::Plain));
    add(QStringLiteral("segments"), cell(digitSegments(8), CellLook::Plain));
    add(QStringLiteral("thermometer"), onGrid(thermometerGrid, paintThermometer));
    add(QStringLiteral("card-rt2041"), onGrid(card2041Grid, paintCard2041));
    add(QStringLiteral("card-rt2043"), onGrid(card2043Grid, paintCard2043));
    add(QStringLiteral("card-rt2045"), onGrid(card2045Grid, paintCard2045));
    add(QStringLiteral("card-rt2047"), onGrid(card2047Grid, paintCard2047));
    for (const CardEntry &card : cardEntries())
        add(iconKey(card.program), onGrid(iconGrid, [program = card.program](QPainter &painter) { paintProgramIcon(painter, program); }));
}

const Catalogue &catalogue()
{
    static const Catalogue built = [] {
        Catalogue catalogue;
        addFolderFiles(catalogue);
        addBuiltIns(catalogue);
        return catalogue;
    }();
    return built;
}

// Says which picture is missing, so that a wrong name shows up on the window itself.
void paintPlaceholder(QPainter &painter, const QSizeF &size, const QString &key)
{
    const QRectF area(QPointF(0, 0), size);
    painter.fillRect(area, QColor(236, 236, 236));
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomLeft());
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QColor(60, 60, 60));
    painter.setFont(artFont(std::clamp(int(std::min(size.width() / 6, size.height() / 3)), 6, 12)));
    painter.drawText(area.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWrapAnywhere, key);
}

} // namespace

QImage paint(const QString &key, QSize size)
{
    return paint(key, size, 1.0);
}

QImage paint(const QString &key, QSize size, qreal devicePixelRatio)
{
    const QSize target = size.isEmpty() ? naturalSize(key) : size;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image((QSizeF(target) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintOn(painter, key, QSizeF(target));
    return image;
}

void paintOn(QPainter &painter, const QString &key, QSizeF size)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const auto found = catalogue().entries.constFind(key);
    if (found == catalogue().entries.constEnd())
        paintPlaceholder(painter, size, key);
    else
        found->draw(painter, size);
}

QSize naturalSize(const QString &key)
{
    const auto found = catalogue().entries.constFind(key);
    return found == catalogue().entries.constEnd() ? placeholderSize : found->natural;
}

QStringList folderFiles()
{
    return catalogue().folder;
}

QString doubleDensityName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName + QStringLiteral("@2x") : fileName.left(dot) + QStringLiteral("@2x") + fileName.mid(dot);
}

QStringList programIconKeys()
{
    QStringList keys;
    for (const CardEntry &card : cardEntries())
        keys << iconKey(card.program);
    return keys;
}

} // namespace station::artwork
