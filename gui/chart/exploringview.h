#pragma once

#include <QChartView>

namespace station {

// A chart view that the user explores: the wheel zooms about the pointer, a box dragged with the
// left button zooms into it, the right button drags the chart along, and the pointer's place is
// told as it moves.
class ExploringView : public QChartView
{
    Q_OBJECT

public:
    explicit ExploringView(QChart *chart, QWidget *parent = nullptr);

signals:
    // Where the pointer is, in the chart's values (x in ms since the epoch).
    void pointed(QPointF value);
    // The user zoomed or moved the chart.
    void explored();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF m_dragFrom;
    bool m_dragging = false;
};

} // namespace station
