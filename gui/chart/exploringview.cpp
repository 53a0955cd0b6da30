#include "exploringview.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace station {

namespace {
constexpr double WheelStep = 1.25; // the zoom of one notch
// A press let go within this many pixels is a click, not a box to zoom into.
constexpr double ClickSlack = 4;
} // namespace

ExploringView::ExploringView(QChart *chart, Exploring exploring, QWidget *parent)
    : QChartView(chart, parent), m_exploring(exploring)
{
    if (exploring == Exploring::ZoomAndPan)
        setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ExploringView::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0 || m_exploring == Exploring::PointOnly) {
        event->ignore();
        return;
    }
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
    m_pressedAt = event->position();
    if (event->button() == Qt::RightButton && m_exploring == Exploring::ZoomAndPan) {
        m_drag = Drag::Panning;
        m_dragFrom = event->position();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_grabber && m_grabber(event->position())) {
        m_drag = Drag::Grabbed;
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_drag = Drag::Clicking;
    QChartView::mousePressEvent(event);
}

void ExploringView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF value = chart()->mapToValue(event->position());
    if (m_drag == Drag::Panning) {
        const QPointF step = event->position() - m_dragFrom;
        chart()->scroll(-step.x(), step.y());
        m_dragFrom = event->position();
        emit explored();
    } else if (m_drag == Drag::Grabbed) {
        emit dragged(value);
    }
    emit pointed(value);
    QChartView::mouseMoveEvent(event);
}

void ExploringView::mouseReleaseEvent(QMouseEvent *event)
{
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Panning || drag == Drag::Grabbed) {
        event->accept();
        return;
    }
    const QPointF moved = event->position() - m_pressedAt;
    const bool click = drag == Drag::Clicking && std::hypot(moved.x(), moved.y()) <= ClickSlack;
    if (click && rubberBand() != QChartView::NoRubberBand) {
        // Without its band for this release, the view draws no box into a pixel or two.
        setRubberBand(QChartView::NoRubberBand);
        QChartView::mouseReleaseEvent(event);
        setRubberBand(QChartView::RectangleRubberBand);
    } else {
        // The right button ends a box in QChartView by zooming out: here it pans instead.
        const bool boxed = drag == Drag::Clicking && rubberBand() != QChartView::NoRubberBand;
        QChartView::mouseReleaseEvent(event);
        if (boxed)
            emit explored();
    }
    if (click)
        emit clicked(chart()->mapToValue(event->position()), event->modifiers());
}

} // namespace station
