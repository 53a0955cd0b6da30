#include "artworkcards.h"

#include "artworkleds.h"
#include "artworkparts.h"

#include <QPainter>

#include <array>

namespace station::artwork {

namespace {

// The window lays its card row (Image5 to Image12, 330 x 390 twips) over this picture, which
// sits at 4920, 1680; the LEDs are drawn where those controls fall.
constexpr int pictureLeft = 4920;
constexpr int pictureTop = 1680;
constexpr std::array<int, 8> ledLefts = {6610, 7040, 7440, 7800, 8170, 8600, 9000, 9360};
constexpr int ledTop = 2040;
constexpr QSize ledSize = fromTwips(330, 390);

constexpr int toPicture(int windowTwips, int originTwips)
{
    return twipsToPixels(windowTwips) - twipsToPixels(originTwips);
}

QRectF ledRect(int index)
{
    return QRectF(toPicture(ledLefts[index], pictureLeft), toPicture(ledTop, pictureTop), ledSize.width(),
                  ledSize.height());
}

constexpr qreal chipTop = 118;
constexpr qreal chipLeft = 138;
constexpr qreal chipPitch = 17;
constexpr qreal dipTop = 168;
constexpr qreal dipLeft = 128;
constexpr qreal dipPitch = 23;

void paintLedRow(QPainter &painter)
{
    for (int i = 0; i < 8; ++i) {
        const QRectF led = ledRect(i);
        paintLed(painter, led, colours::ledRed, Light::Dark, LedMount::OnCard);
        const qreal x = led.center().x();
        paintSilk(painter, QRectF(x - 11, led.bottom() + 1, 22, 9), QStringLiteral("A%1").arg(i), 7);
        const QPointF pin(chipLeft + (i + 1) * chipPitch, chipTop - 3);
        paintTrace(painter, QPolygonF({QPointF(x, 98), QPointF(x, 104), QPointF(pin.x(), 110), pin}));
        paintResistor(painter, QPointF(x, 66), QPointF(x, 98));
    }
    paintChip(painter, QRectF(chipLeft, chipTop, 10 * chipPitch, 18), 10, QStringLiteral("LATCH A"));
    paintSilk(painter, QRectF(18, 22, 90, 12), QStringLiteral("OUT  porta A"), 9, Qt::AlignLeft);
}

void paintDipSwitch(QPainter &painter)
{
    const QRectF body(dipLeft, dipTop, 8 * dipPitch + 6, 50);
    painter.setPen(QPen(QColor(120, 10, 10), 1));
    painter.setBrush(QColor(206, 30, 34));
    painter.drawRoundedRect(body, 2, 2);
    painter.setFont(artFont(8, QFont::Bold));
    for (int i = 0; i < 8; ++i) {
        const QRectF slot(dipLeft + 3 + i * dipPitch + 5, dipTop + 10, dipPitch - 10, 28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 8, 8));
        painter.drawRect(slot);
        painter.setBrush(QColor(246, 246, 240));
        painter.drawRect(QRectF(slot.left() + 1.5, slot.center().y() + 1, slot.width() - 3, slot.height() / 2 - 2.5));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(slot.left() - 4, slot.bottom() + 1, slot.width() + 8, 10), Qt::AlignCenter,
                         QString::number(i + 1));
        const qreal x = slot.center().x();
        paintTrace(painter, QPolygonF({QPointF(x, body.bottom() + 2), QPointF(x, 240)}));
    }
    painter.setPen(Qt::white);
    painter.drawText(QRectF(dipLeft + 3, dipTop, 40, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ON ^"));
    paintChip(painter, QRectF(dipLeft + 8, 240, 8 * dipPitch - 10, 9), 9, QString());
    paintSilk(painter, QRectF(64, dipTop + 18, 62, 12), QStringLiteral("IN  porta B"), 9, Qt::AlignLeft);
    paintSilk(painter, QRectF(dipLeft, dipTop - 14, body.width(), 12), QStringLiteral("DIP SWITCH"), 8);
}

void paintConnector(QPainter &painter)
{
    const QPointF first(24, 74);
    paintHeader(painter, first, 2, 10, 8);
    paintSilk(painter, QRectF(first.x() - 6, first.y() - 16, 20, 10), QStringLiteral("A"), 9);
    paintSilk(painter, QRectF(first.x() - 6, first.y() + 78, 20, 10), QStringLiteral("B"), 9);
    // Nested bends, so that the four tracks to the latch never cross.
    for (int i = 0; i < 4; ++i) {
        const qreal y = first.y() + i * 8;
        const qreal turn = 100 - i * 7;
        const qreal level = chipTop + 23 + i * 4;
        const qreal pin = chipLeft + (i + 0.5) * chipPitch;
        paintTrace(painter, QPolygonF({QPointF(first.x() + 8, y), QPointF(turn, y), QPointF(turn, level),
                                       QPointF(pin, level), QPointF(pin, chipTop + 21)}));
    }
    paintTrace(painter, QPolygonF({QPointF(first.x() + 8, first.y() + 72), QPointF(60, first.y() + 72),
                                   QPointF(60, 244), QPointF(dipLeft + 5, 244)}));
}

} // namespace

void paintCard2041(QPainter &painter)
{
    const QRectF area(QPointF(0, 0), QSizeF(card2041Grid));
    painter.fillRect(area, colours::window);
    paintBoard(painter, area);
    paintConnector(painter);
    paintLedRow(painter);
    paintDipSwitch(painter);
    paintSilk(painter, QRectF(18, 260, 160, 22), QStringLiteral("RT2041"), 18, Qt::AlignLeft);
    paintSilk(painter, QRectF(200, 264, 140, 16), QStringLiteral("I/O digitale"), 11, Qt::AlignRight);
}

} // namespace station::artwork
