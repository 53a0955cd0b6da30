#include "stationtile.h"

#include <QMouseEvent>
#include <QPainter>

namespace station {

namespace {
// Inside the frame's rounded corners and its widest pen: only the ground.
constexpr int Inset = 6;
} // namespace

StationTile::StationTile(QString key, QWidget *parent) : QWidget(parent), m_key(std::move(key))
{
    setFixedSize(TileSize);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("tile:") + m_key);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StationTile::showState(const TileState &tile, qint64 nowMs)
{
    const TileText text = tileText(tile, nowMs);
    const bool silent = isSilent(tile, nowMs);
    const bool backdropSame = text.title == m_text.title && text.program == m_text.program && text.state == m_text.state
        && text.lost == m_text.lost && text.refused == m_text.refused && silent == m_silent && tile.liveness == m_liveness;
    const bool readingSame = text.reading == m_text.reading;
    // Scrolled by a frame, a sparkline moves less than a pixel: it is drawn again when it changed.
    const bool sparkSame = tile.sparkline.revision() == m_spark.revision();
    if (backdropSame && readingSame && sparkSame)
        return;
    m_text = text;
    m_silent = silent;
    m_liveness = tile.liveness;
    // A last span widened changes only its own column: the rest, drawn where it was, stays.
    const bool lastWidened = !sparkSame && tile.sparkline.widensLastOf(m_spark);
    if (!sparkSame) {
        m_spark = tile.sparkline;
        if (!lastWidened)
            m_sparkEnd = nowMs;
    }
    setAccessibleName(tileAccessibleName(tile));
    setAccessibleDescription(m_text.description());
    setToolTip(m_text.description());
    if (!backdropSame) {
        m_backdrop = QPixmap();
        update();
        return;
    }
    QRegion changed;
    if (!readingSame)
        changed += readingRow();
    if (lastWidened)
        changed += m_spark.lastColumn(sparkArea(), m_sparkEnd).toAlignedRect().adjusted(-1, -1, 1, 1);
    else if (!sparkSame)
        changed += sparkArea().adjusted(-1, -1, 1, 1);
    update(changed);
}

void StationTile::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        m_backdrop = QPixmap();
    QWidget::changeEvent(event);
}

QColor StationTile::groundColor() const
{
    return m_liveness == Liveness::Offline ? QColor(238, 238, 238) : palette().base().color();
}

QColor StationTile::frameColor() const
{
    return m_liveness == Liveness::Offline ? QColor(150, 150, 150) : m_silent ? QColor(220, 130, 0) : QColor(40, 140, 60);
}

QRect StationTile::innerArea() const
{
    return rect().adjusted(10, 8, -10, -8);
}

QRect StationTile::stateRow() const
{
    const QRect inner = innerArea();
    const int line = fontMetrics().height();
    return QRect(inner.left(), inner.top() + int(line * 1.6), inner.width(), line);
}

QRect StationTile::readingRow() const
{
    const QRect state = stateRow();
    return QRect(state.left(), state.bottom() + 3, state.width(), QFontMetrics(readingFont()).height());
}

QRect StationTile::sparkArea() const
{
    const QRect inner = innerArea();
    const QRect row = readingRow();
    return QRect(inner.left(), row.bottom() + 6, inner.width(), inner.bottom() - row.bottom() - 6 - fontMetrics().height());
}

QFont StationTile::readingFont() const
{
    QFont reading = font();
    reading.setPointSizeF(font().pointSizeF() * 1.3);
    return reading;
}

void StationTile::paintBackdrop()
{
    const qreal ratio = devicePixelRatioF();
    m_backdrop = QPixmap(size() * ratio);
    m_backdrop.setDevicePixelRatio(ratio);
    // The corners outside the frame in the colour of what the tile stands on: the tile paints
    // every pixel of itself, so nothing under it is painted again with it.
    m_backdrop.fill(palette().window().color());
    QPainter painter(&m_backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor frame = frameColor();
    painter.setPen(QPen(frame, m_silent ? 3 : 1.5));
    painter.setBrush(groundColor());
    painter.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 6, 6);

    const QRect inner = innerArea();
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(font().pointSizeF() * 1.2);
    painter.setFont(titleFont);
    painter.setPen(palette().text().color());
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, m_text.title);
    painter.setFont(font());
    painter.drawText(inner, Qt::AlignRight | Qt::AlignTop, m_text.program);
    painter.setPen(frame.darker(120));
    painter.drawText(stateRow(), Qt::AlignLeft, m_text.state);
    QStringList said{m_text.lost, m_text.refused};
    said.removeAll(QString());
    const QString losses = said.join(QStringLiteral("; "));
    painter.setPen(losses.isEmpty() ? palette().placeholderText().color() : QColor(190, 30, 30));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, losses.isEmpty() ? QStringLiteral("nessun messaggio perso") : losses);
}

void StationTile::paintEvent(QPaintEvent *event)
{
    // What changes at every frame, the reading and its sparkline, over what seldom does.
    if (m_backdrop.isNull() || m_backdrop.deviceIndependentSize().toSize() != size()
        || !qFuzzyCompare(m_backdrop.devicePixelRatio(), devicePixelRatioF()))
        paintBackdrop();
    QPainter painter(this);
    // The reading and the sparkline lie on the plain ground inside the frame: filled, not copied
    // from the picture, which at thirty tiles a frame costs several times as much.
    if (rect().adjusted(Inset, Inset, -Inset, -Inset).contains(event->rect()))
        painter.fillRect(event->rect(), groundColor());
    else
        painter.drawPixmap(0, 0, m_backdrop);
    const QRect row = readingRow();
    if (event->rect().intersects(row)) {
        const QFont font = readingFont();
        painter.setFont(font);
        painter.setPen(palette().text().color());
        painter.drawText(row, Qt::AlignLeft, QFontMetrics(font).elidedText(m_text.reading, Qt::ElideRight, row.width()));
    }
    const QRect sparkShown = event->region().intersected(sparkArea().adjusted(-1, -1, 1, 1)).boundingRect();
    if (!sparkShown.isEmpty())
        m_spark.paint(painter, sparkArea(), m_sparkEnd, sparkShown);
}

void StationTile::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(m_key);
}

} // namespace station
