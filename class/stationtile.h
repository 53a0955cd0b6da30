#pragma once

#include "tiletext.h"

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
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QSize sizeHint() const override { return TileSize; }

private:
    QString m_key;
    TileText m_text;
    Liveness m_liveness = Liveness::Unknown;
    bool m_silent = false;
    Sparkline m_spark{TileHistoryMs};
    qint64 m_sparkEnd = 0;
};

} // namespace station
