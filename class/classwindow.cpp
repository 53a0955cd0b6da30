#include "classwindow.h"

#include "chartmodule.h"
#include "classrecorder.h"
#include "stationtile.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace station {

namespace {
constexpr int Spacing = 8;
} // namespace

ClassWindow::ClassWindow(ClassBoard &board, const QString &brokerUrl, std::function<qint64()> now, QWidget *parent)
    : QMainWindow(parent), m_board(board), m_now(std::move(now))
{
    setWindowTitle(QStringLiteral("Classe - %1").arg(brokerUrl));
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    auto *top = new QHBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("&Filtro:"), central);
    m_filter = new QLineEdit(central);
    m_filter->setObjectName(QStringLiteral("filtro"));
    m_filter->setPlaceholderText(QStringLiteral("nome della postazione o programma"));
    m_filter->setClearButtonEnabled(true);
    filterLabel->setBuddy(m_filter);
    m_connection = new QLabel(QStringLiteral("connessione a %1...").arg(brokerUrl), central);
    m_connection->setObjectName(QStringLiteral("connessione"));
    top->addWidget(filterLabel);
    top->addWidget(m_filter, 1);
    top->addWidget(m_connection, 2);
    column->addLayout(top);
    auto *scroll = new QScrollArea(central);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_grid = new QWidget(scroll);
    m_layout = new QGridLayout(m_grid);
    m_layout->setSpacing(Spacing);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(m_grid);
    column->addWidget(scroll, 1);
    setCentralWidget(central);
    // Thirty tiles, six by five, on a screen of 1920 by 1080, with room for a scroll bar.
    const QSize tiles(6 * (StationTile::TileSize.width() + Spacing) - Spacing, 5 * (StationTile::TileSize.height() + Spacing) - Spacing);
    resize(tiles.width() + 2 * Spacing + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4,
           tiles.height() + 3 * Spacing + m_filter->sizeHint().height() + 4);

    connect(m_filter, &QLineEdit::textChanged, this, &ClassWindow::layOut);
    connect(&m_board, &ClassBoard::tileChanged, this, &ClassWindow::tileChanged);
    connect(&m_board, &ClassBoard::readingAdded, this, &ClassWindow::readingAdded);
    m_frame.setSingleShot(true);
    m_frame.setInterval(FrameMs);
    connect(&m_frame, &QTimer::timeout, this, &ClassWindow::showChanged);
    m_refresh.setInterval(1000);
    connect(&m_refresh, &QTimer::timeout, this, &ClassWindow::refresh);
    m_refresh.start();
}

ClassWindow::~ClassWindow() = default;

void ClassWindow::setConnectionText(const QString &text)
{
    m_connection->setText(text);
}

void ClassWindow::addBar(QWidget *bar)
{
    // The tiles keep their room: the bar goes beside the filter, not above them.
    bar->setParent(centralWidget());
    centralWidget()->layout()->itemAt(0)->layout()->addWidget(bar);
}

void ClassWindow::tellProblem(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Classe"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void ClassWindow::tileChanged(const QString &key)
{
    const TileState *state = m_board.tile(key);
    if (!state)
        return;
    StationTile *tile = m_tiles.value(key);
    if (!tile) {
        tile = new StationTile(key, m_grid);
        connect(tile, &StationTile::doubleClicked, this, &ClassWindow::openChart);
        m_tiles.insert(key, tile);
        tile->showState(*state, m_now());
        layOut();
        return;
    }
    // Its text and picture wait for the next frame: thirty stations at sixty readings a second
    // would otherwise repaint a tile at every message.
    m_changed.insert(key);
    if (!m_frame.isActive())
        m_frame.start();
}

void ClassWindow::showChanged()
{
    const qint64 now = m_now();
    for (const QString &key : std::as_const(m_changed)) {
        const TileState *state = m_board.tile(key);
        StationTile *tile = m_tiles.value(key);
        if (state && tile)
            tile->showState(*state, now);
    }
    m_changed.clear();
}

void ClassWindow::readingAdded(const QString &key, const TimedPoint &point)
{
    if (PassChart *chart = m_charts.value(key))
        chart->addPoint(point.msecsSinceEpoch, point.point);
}

void ClassWindow::refresh()
{
    m_changed.clear();
    const qint64 now = m_now();
    for (const TileState *state : m_board.tiles()) {
        if (StationTile *tile = m_tiles.value(state->key()))
            tile->showState(*state, now);
    }
}

QList<StationTile *> ClassWindow::visibleTiles() const
{
    QList<StationTile *> visible;
    for (const TileState *state : m_board.tiles()) {
        StationTile *tile = m_tiles.value(state->key());
        if (tile && !tile->isHidden())
            visible << tile;
    }
    return visible;
}

int ClassWindow::columns() const
{
    // From the window's own width: the scroll area's follows only once its layout has run.
    const int width = this->width() - 2 * Spacing - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
    return std::max(1, (width + Spacing) / (StationTile::TileSize.width() + Spacing));
}

void ClassWindow::layOut()
{
    const QString filter = m_filter->text().trimmed();
    const int perRow = columns();
    for (StationTile *tile : std::as_const(m_tiles))
        m_layout->removeWidget(tile);
    int placed = 0;
    for (const TileState *state : m_board.tiles()) {
        StationTile *tile = m_tiles.value(state->key());
        if (!tile)
            continue;
        const bool shown = filter.isEmpty() || state->station.contains(filter, Qt::CaseInsensitive)
            || state->program.contains(filter, Qt::CaseInsensitive);
        tile->setVisible(shown);
        if (!shown)
            continue;
        m_layout->addWidget(tile, placed / perRow, placed % perRow);
        ++placed;
    }
    m_laidOutColumns = perRow;
}

void ClassWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (columns() != m_laidOutColumns)
        layOut();
}

void ClassWindow::openChart(const QString &key)
{
    const TileState *state = m_board.tile(key);
    if (!state)
        return;
    const std::optional<RecordLayout> layout = programRecordLayout(state->program);
    if (!layout) {
        QMessageBox::information(this, QStringLiteral("Grafico"),
                                 QStringLiteral("%1 non misura: non c'è un grafico delle sue letture.").arg(state->program));
        return;
    }
    if (PassChart *chart = m_charts.value(key)) {
        chart->showBeside(*this);
        return;
    }
    if (!m_chartModule) {
        auto module = std::make_unique<ChartModule>();
        if (const QString why = module->open(); !why.isEmpty()) {
            auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Grafico"),
                                        QStringLiteral("Non riesco ad aprire il grafico: %1").arg(why), QMessageBox::Ok, this);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->show();
            return;
        }
        m_chartModule = std::move(module);
    }
    std::unique_ptr<PassChart> chart = m_chartModule->makeChart(layout->chartValueTitle);
    chart->setCaption(QStringLiteral("%1 (%2)").arg(state->station, state->program));
    chart->setSource({}, state->station);
    const auto readings = state->history.readings();
    for (size_t i = 0; i < readings.size(); ++i)
        chart->addPoint(readings[i].at, state->history.point(i));
    PassChart *shown = chart.release();
    shown->showBeside(*this);
    m_charts.insert(key, shown);
}

} // namespace station
