#pragma once

#include "classboard.h"

#include <QMainWindow>
#include <QMap>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace station {

class ChartModule;
class PassChart;
class StationTile;

// The teacher's window: a tile for every station and program, sorted by name, a filter, and the
// chart of one station on a double-click.
class ClassWindow : public QMainWindow
{
    Q_OBJECT

public:
    // now: the clock the tiles are shown by, in ms since the epoch.
    ClassWindow(ClassBoard &board, const QString &brokerUrl, std::function<qint64()> now, QWidget *parent = nullptr);
    // A tile shows what changed at most this often, however fast its messages come.
    static constexpr int FrameMs = 250;
    ~ClassWindow() override;

    // What the status line says of the connection.
    void setConnectionText(const QString &text);
    // Controls at the end of the top row, owned by the window from then on.
    void addBar(QWidget *bar);
    // A problem the window goes on after, in a box that does not stop it.
    void tellProblem(const QString &text);
    QList<StationTile *> visibleTiles() const;
    StationTile *tile(const QString &key) const { return m_tiles.value(key); }
    // Opens the chart of the tile's station, as a double-click does.
    void openChart(const QString &key);
    // Shows every tile as it is now: the silent ones marked.
    void refresh();
    // Shows the tiles whose station said something since they were last shown.
    void showChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void tileChanged(const QString &key);
    void readingAdded(const QString &key, const TimedPoint &point);
    void layOut();
    int columns() const;

    ClassBoard &m_board;
    std::function<qint64()> m_now;
    QLineEdit *m_filter;
    QLabel *m_connection;
    QWidget *m_grid;
    QGridLayout *m_layout;
    QMap<QString, StationTile *> m_tiles;
    QMap<QString, PassChart *> m_charts; // owned by the window once shown
    std::unique_ptr<ChartModule> m_chartModule;
    QTimer m_refresh;
    QTimer m_frame;
    QSet<QString> m_changed;
    int m_laidOutColumns = 0;
};

} // namespace station
