#include "exploringview.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace station {

namespace {
constexpr double WheelStep = 1.25; // the zoom of one notch
} // namespace

ExploringView::ExploringView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
}

void ExploringView::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    const double factor = std::pow(WheelStep, notches);
    // Zooms about the pointer: the plot area shrinks about it, then is shown whole.
    const QRectF area = chart()->plotArea();
    const QPointF at = event->position();
    QRectF zoomed(0, 0, area.width() / factor, area.height() / factor);
    zoomed.moveCenter(at + (area.center() - at) / factor);
    chart()->zoomIn(zoomed);
    emit explored();
    event->accept();
}

void ExploringView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_dragging = true;
        m_dragFrom = event->position();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ExploringView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const QPointF step = event->position() - m_dragFrom;
        chart()->scroll(-step.x(), step.y());
        m_dragFrom = event->position();
        emit explored();
    }
    emit pointed(chart()->mapToValue(event->position()));
    QChartView::mouseMoveEvent(event);
}

void ExploringView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    // The right button ends a box in QChartView by zooming out: here it pans instead.
    const bool boxed = event->button() == Qt::LeftButton && rubberBand() != QChartView::NoRubberBand;
    QChartView::mouseReleaseEvent(event);
    if (boxed)
        emit explored();
}

} // namespace station
