#include "stationtile.h"

#include <QMouseEvent>
#include <QPainter>

namespace station {

StationTile::StationTile(QString key, QWidget *parent) : QWidget(parent), m_key(std::move(key))
{
    setFixedSize(TileSize);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("tile:") + m_key);
}

void StationTile::showState(const TileState &tile, qint64 nowMs)
{
    const TileText text = tileText(tile, nowMs);
    const bool silent = isSilent(tile, nowMs);
    if (text.title == m_text.title && text.state == m_text.state && text.reading == m_text.reading
        && text.lost == m_text.lost && text.refused == m_text.refused && silent == m_silent && tile.liveness == m_liveness
        && tile.sparkline.revision() == m_spark.revision())
        return;
    m_text = text;
    m_silent = silent;
    m_liveness = tile.liveness;
    m_spark = tile.sparkline;
    m_sparkEnd = nowMs;
    setAccessibleName(tileAccessibleName(tile));
    setAccessibleDescription(m_text.description());
    setToolTip(m_text.description());
    update();
}

void StationTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor frame = m_liveness == Liveness::Offline ? QColor(150, 150, 150)
        : m_silent                                      ? QColor(220, 130, 0)
                                                        : QColor(40, 140, 60);
    painter.setPen(QPen(frame, m_silent ? 3 : 1.5));
    painter.setBrush(m_liveness == Liveness::Offline ? QColor(238, 238, 238) : palette().base().color());
    painter.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 6, 6);

    const QRect inner = rect().adjusted(10, 8, -10, -8);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(font().pointSizeF() * 1.2);
    painter.setFont(titleFont);
    painter.setPen(palette().text().color());
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, m_text.title);
    painter.setFont(font());
    painter.drawText(inner, Qt::AlignRight | Qt::AlignTop, m_text.program);
    const int line = fontMetrics().height();
    QRect row(inner.left(), inner.top() + int(line * 1.6), inner.width(), line);
    painter.setPen(frame.darker(120));
    painter.drawText(row, Qt::AlignLeft, m_text.state);
    row.translate(0, line + 2);
    QFont readingFont = font();
    readingFont.setPointSizeF(font().pointSizeF() * 1.3);
    painter.setFont(readingFont);
    painter.setPen(palette().text().color());
    row.setHeight(QFontMetrics(readingFont).height());
    painter.drawText(row, Qt::AlignLeft, QFontMetrics(readingFont).elidedText(m_text.reading, Qt::ElideRight, row.width()));
    painter.setFont(font());
    const QRect spark(inner.left(), row.bottom() + 6, inner.width(), inner.bottom() - row.bottom() - 6 - line);
    m_spark.paint(painter, spark, m_sparkEnd);
    QStringList said{m_text.lost, m_text.refused};
    said.removeAll(QString());
    const QString losses = said.join(QStringLiteral("; "));
    painter.setPen(losses.isEmpty() ? palette().placeholderText().color() : QColor(190, 30, 30));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, losses.isEmpty() ? QStringLiteral("nessun messaggio perso") : losses);
}

void StationTile::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(m_key);
}

} // namespace station
