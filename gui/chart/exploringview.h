#pragma once

#include <QChartView>

#include <functional>

namespace station {

// Whether the user may zoom and move the chart, or only point at it (a live chart, drawn on its
// own timer over its span).
enum class Exploring { ZoomAndPan, PointOnly };

// A chart view that the user explores: the wheel zooms about the pointer, a box dragged with the
// left button zooms into it, the right button drags the chart along, and the pointer's place is
// told as it moves. A left click (no box) is told as a click; a left press on what the grabber
// takes (a cursor) drags that instead of drawing a box.
class ExploringView : public QChartView
{
    Q_OBJECT

public:
    explicit ExploringView(QChart *chart, Exploring exploring, QWidget *parent = nullptr);

    // Asked at a left press, with the pointer's place in the view: whether it takes the drag.
    void setGrabber(std::function<bool(QPointF position)> grabber) { m_grabber = std::move(grabber); }

signals:
    // Where the pointer is, in the chart's values (x in ms since the epoch).
    void pointed(QPointF value);
    // The user zoomed or moved the chart.
    void explored();
    void clicked(QPointF value, Qt::KeyboardModifiers modifiers);
    // What the grabber took is dragged to a place, in the chart's values.
    void dragged(QPointF value);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Drag { None, Panning, Grabbed, Clicking };

    Exploring m_exploring;
    std::function<bool(QPointF)> m_grabber;
    QPointF m_dragFrom;
    QPointF m_pressedAt;
    Drag m_drag = Drag::None;
};

} // namespace station
