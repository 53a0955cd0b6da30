#include "thermometercolumn.h"

#include "twips.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace station {

namespace {
constexpr int ColumnLeft = 6675;
constexpr int ColumnWidth = 40;
constexpr int BaseLine = 4850;     // 0 degrees
constexpr int TwipsPerDegree = 20;
constexpr int WipedDegrees = 100;  // box A
const QColor WipeColour(50, 0, 0);
const QColor FillColour(255, 128, 128);
} // namespace

ThermometerColumn::ThermometerColumn(QWidget *surface) : QWidget(surface)
{
    setObjectName(QStringLiteral("column"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A strip over the whole height of the surface: a column of any height stays inside it.
    setGeometry(QRect(QPoint(twipsToPixels(ColumnLeft), 0),
                      QPoint(twipsToPixels(ColumnLeft + ColumnWidth), surface->height() - 1)));
    m_drawing = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_drawing.fill(Qt::transparent);
}

QRect ThermometerColumn::box(double top, double bottom) const
{
    // Far-off heights are held just outside the strip, where they are cut off anyway.
    const double limit = (height() + 1) * 15.0;
    const auto row = [limit](double twips) {
        return twipsToPixels(static_cast<int>(std::lround(std::clamp(twips, -limit, limit))));
    };
    return QRect(QPoint(0, row(std::min(top, bottom))), QPoint(width() - 1, row(std::max(top, bottom))));
}

void ThermometerColumn::draw(double gradi)
{
    if (m_drawnGradi == gradi)
        return;
    m_drawnGradi = gradi;
    QPainter painter(&m_drawing);
    painter.fillRect(box(BaseLine, BaseLine - TwipsPerDegree * WipedDegrees), WipeColour);
    const QRect column = box(BaseLine, BaseLine - TwipsPerDegree * gradi);
    painter.fillRect(column, Qt::black);
    const QRect inside = column.adjusted(1, 1, -1, -1);
    if (inside.isValid())
        painter.fillRect(inside, FillColour);
    update();
}

void ThermometerColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_drawing);
}

} // namespace station
