#pragma once

#include "artworksegments.h"

#include <QList>
#include <QWidget>

namespace station::boardwindow {

// A row of seven-segment cells, as the artwork paints the programs' display.
class DigitCells : public QWidget
{
    Q_OBJECT

public:
    DigitCells(int count, int cellHeight, QWidget *parent = nullptr);

    void setCells(const QList<artwork::Segments> &cells);
    const QList<artwork::Segments> &cells() const { return m_cells; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<artwork::Segments> m_cells;
    QSize m_cellSize;
};

} // namespace station::boardwindow
