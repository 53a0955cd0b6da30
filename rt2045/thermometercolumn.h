#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace station {

// The column that termometro draws over the thermometer picture. It lies on a layer of its
// own above the picture, so that the picture does not hide it, and it keeps what was drawn:
// a repaint shows the last drawing again.
class ThermometerColumn : public QWidget
{
    Q_OBJECT

public:
    explicit ThermometerColumn(QWidget *surface);

    // Box A wipes 0 to 100 degrees, box B is the column up (or down) to gradi.
    void draw(double gradi);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The pixels of a box of the column's width between two heights in twips, edges included.
    QRect box(double top, double bottom) const;

    QImage m_drawing;
    // Drawing the same column again changes no pixel: it is then neither drawn nor repainted.
    std::optional<double> m_drawnGradi;
};

} // namespace station
