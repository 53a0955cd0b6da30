/*
 * Paints a row of segment cells side by side, each scaled from the artwork's own grid to the
 * height given at construction.
 */
#include "digitcells.h"

#include <QPainter>

namespace station::boardwindow {

// The cell's width follows from its height in the grid's proportions, rounded down to whole
// pixels.
DigitCells::DigitCells(int count, int cellHeight, QWidget *parent)
    : QWidget(parent),
      m_cells(count),
      m_cellSize(artwork::cellGrid.width() * cellHeight / artwork::cellGrid.height(), cellHeight)
{
    setFixedSize(m_cellSize.width() * count, cellHeight);
}

// The widget keeps the size set for count cells, so a longer list would be cut off.
void DigitCells::setCells(const QList<artwork::Segments> &cells)
{
    if (cells == m_cells)
        return;
    m_cells = cells;
    update();
}

void DigitCells::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = qreal(m_cellSize.height()) / artwork::cellGrid.height();
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        painter.save();
        painter.translate(i * m_cellSize.width(), 0);
        painter.scale(scale, scale);
        artwork::paintSegmentCell(painter, m_cells[i], artwork::CellLook::Plain);
        painter.restore();
    }
}

} // namespace station::boardwindow
