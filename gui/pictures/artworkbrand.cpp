#include "artworkbrand.h"

#include "artworkleds.h"

#include <QLinearGradient>
#include <QPainter>

namespace station::artwork {

namespace {

const QColor ink(0, 96, 110);

void paintBoardIcon(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setPen(QPen(colours::boardEdge, 1));
    painter.setBrush(colours::board);
    painter.drawRoundedRect(rect, 3, 3);
    // Gold contact fingers along the lower edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(222, 186, 80));
    for (qreal x = rect.left() + 4; x + 2 < rect.right() - 3; x += 3.5)
        painter.drawRect(QRectF(x, rect.bottom() - 4, 2, 3.5));
    painter.setBrush(QColor(34, 34, 36));
    painter.drawRoundedRect(QRectF(rect.left() + 4, rect.top() + 4, rect.width() * 0.42, rect.height() * 0.42), 1, 1);
    const qreal ledSize = rect.height() * 0.42;
    const QRectF red(rect.right() - 2 * ledSize - 3, rect.top() + 3, ledSize, ledSize);
    paintLed(painter, red, colours::ledRed, Light::Lit, LedMount::OnCard);
    paintLed(painter, red.translated(ledSize + 0.5, 0), colours::ledGreen, Light::Lit, LedMount::OnCard);
    painter.restore();
}

} // namespace

void paintLogo(QPainter &painter)
{
    const QRectF area(QPointF(0, 0), QSizeF(logoGrid));
    painter.fillRect(area, colours::window);
    paintBoardIcon(painter, QRectF(3, 5, 36, 24));
    painter.setPen(ink);
    painter.setFont(artFont(26, QFont::Bold));
    painter.drawText(QRectF(46, 0, area.width() - 48, area.height() - 3), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Station"));
    painter.setPen(QPen(colours::ledRed, 2));
    painter.drawLine(QPointF(47, area.height() - 4), QPointF(area.width() - 6, area.height() - 4));
}

void paintCredits(QPainter &painter)
{
    const QRectF area(QPointF(0, 0), QSizeF(creditsGrid));
    painter.fillRect(area, colours::window);
    painter.setPen(QPen(ink.lighter(170), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area.adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);

    const QPointF centre(area.center().x(), 36);
    const qreal radius = 25;
    QRadialGradient disc(centre - QPointF(8, 10), radius * 1.6);
    disc.setColorAt(0, QColor(70, 150, 230));
    disc.setColorAt(1, QColor(20, 70, 150));
    painter.setPen(QPen(QColor(14, 50, 110), 1));
    painter.setBrush(disc);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(Qt::white);
    painter.setFont(artFont(36, QFont::Bold));
    painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
                     QStringLiteral("i"));

    painter.setPen(ink);
    painter.setFont(artFont(17, QFont::Bold));
    painter.drawText(QRectF(0, 66, area.width(), 20), Qt::AlignCenter, QStringLiteral("Station"));
    painter.setPen(QColor(90, 90, 90));
    painter.setFont(artFont(12));
    painter.drawText(QRectF(0, 86, area.width(), 16), Qt::AlignCenter, QStringLiteral("info"));
}

} // namespace station::artwork
