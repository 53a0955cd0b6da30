#pragma once

#include "tiletext.h"

#include <QPixmap>
#include <QWidget>

namespace station {

// One station's program in the teacher's window: its name, state, reading, losses and a sparkline
// of the last ten minutes, painted in one go.
class StationTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize TileSize{300, 180};

    explicit StationTile(QString key, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    // Shows the tile as it is at nowMs; repaints only when something shown changed.
    void showState(const TileState &tile, qint64 nowMs);
    const TileText &text() const { return m_text; }
    bool silent() const { return m_silent; }

signals:
    void doubleClicked(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QSize sizeHint() const override { return TileSize; }

private:
    QColor frameColor() const;
    QColor groundColor() const;
    QFont readingFont() const;
    // The tile's parts, top to bottom inside its margins: names, state, reading, sparkline, losses.
    QRect innerArea() const;
    QRect stateRow() const;
    QRect readingRow() const;
    QRect sparkArea() const;
    // The frame, its ground, the names, the state and the losses, painted again only when one
    // of them changes: thirty tiles at several frames a second would otherwise spend most of the
    // window's time on them.
    void paintBackdrop();

    QString m_key;
    TileText m_text;
    Liveness m_liveness = Liveness::Unknown;
    bool m_silent = false;
    Sparkline m_spark{TileHistoryMs};
    qint64 m_sparkEnd = 0;
    QPixmap m_backdrop;
};

} // namespace station
