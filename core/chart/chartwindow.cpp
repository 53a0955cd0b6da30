#include "chartwindow.h"

#include "exploringview.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace station {

namespace {

constexpr qint64 MsPerMinute = 60 * 1000;
constexpr size_t MaxKept = 400000; // an hour of the fastest passes
constexpr size_t MaxKeptOfRecording = 10'000'000; // a school day of the fastest passes
constexpr int DefaultSpan = 10;

QString spanText(int minutes)
{
    return minutes == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minuti").arg(minutes);
}

} // namespace

ChartWindow::ChartWindow(const QString &valueTitle, ChartUse use, QWidget *parent)
    : QWidget(parent, Qt::Window), m_use(use), m_valueTitle(valueTitle), m_chart(new QChart), m_time(new QDateTimeAxis), m_valueAxis(new QValueAxis),
      m_bandAxis(new QValueAxis), m_values(new QLineSeries), m_threshold(new QLineSeries),
      m_relayLine(new QLineSeries), m_relayBand(new QAreaSeries(m_relayLine))
{
    setObjectName(QStringLiteral("Grafico"));
    setWindowTitle(QStringLiteral("Grafico"));
    // The band draws from the line but does not own it, and the line is in no chart.
    m_relayLine->setParent(m_relayBand);

    m_values->setName(QStringLiteral("lettura"));
    m_threshold->setName(QStringLiteral("soglia"));
    m_relayBand->setName(QStringLiteral("relè attivato"));
    m_relayBand->setColor(QColor(255, 160, 0, 60));
    m_relayBand->setBorderColor(Qt::transparent);
    m_time->setFormat(QStringLiteral("HH:mm:ss"));
    m_time->setTitleText(QStringLiteral("ora"));
    m_valueAxis->setTitleText(valueTitle);
    m_bandAxis->setRange(0, 1);
    m_bandAxis->setVisible(false);
    m_chart->addAxis(m_time, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
    m_chart->addAxis(m_bandAxis, Qt::AlignRight);
    m_chart->addSeries(m_relayBand);
    m_relayBand->attachAxis(m_time);
    m_relayBand->attachAxis(m_bandAxis);
    for (QLineSeries *series : {m_values, m_threshold}) {
        m_chart->addSeries(series);
        series->attachAxis(m_time);
        series->attachAxis(m_valueAxis);
    }
    m_chart->legend()->setAlignment(Qt::AlignBottom);

    ExploringView *explorer = use == ChartUse::Recording ? new ExploringView(m_chart, this) : nullptr;
    m_view = explorer ? explorer : new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_pause = new QPushButton(QStringLiteral("Pausa"), this);
    m_pause->setObjectName(QStringLiteral("pausa"));
    m_pause->setCheckable(true);
    m_span = new QComboBox(this);
    m_span->setObjectName(QStringLiteral("intervallo"));
    m_span->setAccessibleName(QStringLiteral("Intervallo mostrato"));
    for (const int minutes : spans())
        m_span->addItem(spanText(minutes), minutes);
    m_span->setCurrentIndex(static_cast<int>(spans().indexOf(DefaultSpan)));
    auto *save = new QPushButton(QStringLiteral("Salva PNG…"), this);
    save->setObjectName(QStringLiteral("salva"));
    auto *workbook = new QPushButton(QStringLiteral("Esporta foglio di calcolo…"), this);
    workbook->setObjectName(QStringLiteral("esporta"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_pause);
    controls->addWidget(m_span);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    if (explorer) {
        m_pause->hide();
        m_span->addItem(QStringLiteral("tutto"), WholeSpan);
        m_span->setCurrentIndex(m_span->count() - 1);
        auto *reset = new QPushButton(QStringLiteral("Ripristina"), this);
        reset->setObjectName(QStringLiteral("ripristina"));
        auto *svg = new QPushButton(QStringLiteral("Salva SVG…"), this);
        svg->setObjectName(QStringLiteral("salvasvg"));
        controls->addWidget(reset);
        controls->addStretch();
        controls->addWidget(save);
        controls->addWidget(svg);
        m_cursor = new QLabel(this);
        m_cursor->setObjectName(QStringLiteral("cursore"));
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("stato"));
        layout->addWidget(m_cursor);
        layout->addWidget(m_status);
        connect(reset, &QPushButton::clicked, this, &ChartWindow::resetView);
        connect(svg, &QPushButton::clicked, this, &ChartWindow::askAndSaveSvg);
        connect(explorer, &ExploringView::explored, this, &ChartWindow::explored);
        connect(explorer, &ExploringView::pointed, this,
                [this](QPointF value) { m_cursor->setText(readingAt(qint64(value.x()))); });
    } else {
        controls->addStretch();
        controls->addWidget(save);
    }
    controls->addWidget(workbook);
    layout->addLayout(controls);
    resize(640, 420);

    connect(m_pause, &QPushButton::toggled, this, [this](bool on) {
        m_pause->setText(on ? QStringLiteral("Riprendi") : QStringLiteral("Pausa"));
        redraw();
    });
    connect(m_span, &QComboBox::currentIndexChanged, this, &ChartWindow::resetView);
    connect(save, &QPushButton::clicked, this, &ChartWindow::askAndSave);
    connect(workbook, &QPushButton::clicked, this, &ChartWindow::askAndSaveWorkbook);
    // A recording is drawn when it is read, and so never redrawn under the user's zoom.
    if (use == ChartUse::Live) {
        connect(&m_timer, &QTimer::timeout, this, &ChartWindow::redraw);
        m_timer.start(RedrawMs);
    }
}

void ChartWindow::addPoint(const ChartPoint &point)
{
    addPoint(QDateTime::currentMSecsSinceEpoch(), point);
}

void ChartWindow::addPoint(qint64 msecsSinceEpoch, const ChartPoint &point)
{
    m_samples.push_back(Sample{msecsSinceEpoch, point});
    if (m_use == ChartUse::Recording) {
        if (m_samples.size() > MaxKeptOfRecording)
            m_samples.pop_front();
        return;
    }
    // Kept for the longest span, and never more than a bound, so that a long run stays small.
    const qint64 oldest = msecsSinceEpoch - spans().last() * MsPerMinute;
    while (!m_samples.empty() && (m_samples.front().at < oldest || m_samples.size() > MaxKept))
        m_samples.pop_front();
}

void ChartWindow::clear()
{
    m_samples.clear();
    resetView();
}

void ChartWindow::setStatus(const QString &text)
{
    if (m_status)
        m_status->setText(text);
}

QString ChartWindow::status() const
{
    return m_status ? m_status->text() : QString();
}

void ChartWindow::resetView()
{
    m_explored = false;
    m_chart->zoomReset();
    redraw();
}

void ChartWindow::explored()
{
    m_explored = true;
    redraw();
}

QString ChartWindow::readingAt(qint64 msecsSinceEpoch) const
{
    if (m_samples.empty())
        return {};
    auto it = std::lower_bound(m_samples.cbegin(), m_samples.cend(), msecsSinceEpoch,
                               [](const Sample &sample, qint64 at) { return sample.at < at; });
    if (it == m_samples.cend() || (it != m_samples.cbegin() && msecsSinceEpoch - (it - 1)->at < it->at - msecsSinceEpoch))
        --it;
    return QStringLiteral("%1: %2 %3")
        .arg(QDateTime::fromMSecsSinceEpoch(it->at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
             QLocale().toString(it->point.value, 'g', 15), m_valueTitle);
}

void ChartWindow::placeBeside(const QWidget &window)
{
    // The window's own platform window knows a place given on the command line before the
    // widget has heard of it.
    const QRect beside = window.windowHandle() ? window.windowHandle()->frameGeometry() : window.frameGeometry();
    const QSize size = frameGeometry().size();
    // Below the window first, where the board's window at the top right leaves room; then to its
    // right, then to its left; where none has room, on the screen over the window's right part,
    // so that its menus stay free.
    const QRect places[] = {
        QRect(beside.bottomLeft() + QPoint(0, 8), size),
        QRect(beside.topRight() + QPoint(8, 0), size),
        QRect(beside.topLeft() - QPoint(8 + size.width(), 0), size),
    };
    QRect place = places[1];
    if (const QScreen *screen = window.screen()) {
        const QRect room = screen->availableGeometry();
        const auto fits = std::find_if(std::begin(places), std::end(places),
                                       [&room](const QRect &candidate) { return room.contains(candidate); });
        if (fits != std::end(places)) {
            place = *fits;
        } else {
            place.moveRight(std::min(place.right(), room.right()));
            place.moveLeft(std::max(place.left(), room.left()));
        }
    }
    move(place.topLeft());
}

void ChartWindow::showBeside(QWidget &window)
{
    setParent(&window, Qt::Window);
    placeBeside(window);
    show();
}

void ChartWindow::setPaused(bool paused)
{
    m_pause->setChecked(paused);
}

bool ChartWindow::paused() const
{
    return m_pause->isChecked();
}

void ChartWindow::setSpanMinutes(int minutes)
{
    const int index = m_span->findData(minutes);
    if (index >= 0)
        m_span->setCurrentIndex(index);
}

int ChartWindow::spanMinutes() const
{
    return m_span->currentData().toInt();
}

QList<const QScatterSeries *> ChartWindow::rangeMarks() const
{
    QList<const QScatterSeries *> marks;
    for (const QScatterSeries *series : m_marks)
        marks << series;
    return marks;
}

void ChartWindow::redraw()
{
    if (paused())
        return;
    if (m_drawing)
        return;
    m_drawing = true;
    qint64 end = m_samples.empty() ? QDateTime::currentMSecsSinceEpoch() : m_samples.back().at;
    qint64 start = spanMinutes() == WholeSpan && !m_samples.empty() ? m_samples.front().at
                                                                    : end - spanMinutes() * MsPerMinute;
    // Zoomed or moved by the user: the points of what is in view, thinned for it, on the user's axes.
    if (m_explored) {
        start = m_time->min().toMSecsSinceEpoch();
        end = m_time->max().toMSecsSinceEpoch();
    } else {
        m_time->setRange(QDateTime::fromMSecsSinceEpoch(start), QDateTime::fromMSecsSinceEpoch(std::max(end, start + 1)));
    }
    const auto from = std::lower_bound(m_samples.cbegin(), m_samples.cend(), start,
                                       [](const Sample &sample, qint64 at) { return sample.at < at; });
    const auto to = std::upper_bound(from, m_samples.cend(), end,
                                     [](qint64 at, const Sample &sample) { return at < sample.at; });
    drawValues(from, to);
    drawSteps(from, to);
    m_drawing = false;
}

// Thins the values to at most MaxDrawnPoints: each slice of time keeps its lowest and highest
// reading, so that a short peak still shows.
void ChartWindow::drawValues(SampleIterator from, SampleIterator to)
{
    const auto count = static_cast<size_t>(std::distance(from, to));
    const size_t slice = std::max<size_t>(1, (2 * count + MaxDrawnPoints - 1) / MaxDrawnPoints);
    QList<QPointF> points;
    double low = INFINITY;
    double high = -INFINITY;
    for (auto it = from; it != to;) {
        const auto end = it + static_cast<std::ptrdiff_t>(std::min(slice, static_cast<size_t>(to - it)));
        const auto [least, most] = std::minmax_element(it, end, [](const Sample &a, const Sample &b) {
            return a.point.value < b.point.value;
        });
        const auto first = least < most ? least : most;
        const auto second = least < most ? most : least;
        points << QPointF(double(first->at), first->point.value);
        if (second != first)
            points << QPointF(double(second->at), second->point.value);
        low = std::min(low, least->point.value);
        high = std::max(high, most->point.value);
        for (; it != end; ++it)
            if (it->point.threshold) {
                low = std::min(low, *it->point.threshold);
                high = std::max(high, *it->point.threshold);
            }
    }
    m_values->replace(points);
    if (points.isEmpty())
        return;
    const double margin = high > low ? (high - low) * 0.05 : 1.0;
    if (!m_explored)
        m_valueAxis->setRange(low - margin, high + margin);
}

// The threshold, the relay band and the range marks change seldom: a point where they change.
void ChartWindow::drawSteps(SampleIterator from, SampleIterator to)
{
    QList<QPointF> threshold;
    QList<QPointF> relay;
    QMap<QString, QList<QPointF>> marks;
    const ChartPoint *last = nullptr;
    for (auto it = from; it != to; ++it) {
        const double at = double(it->at);
        const ChartPoint &point = it->point;
        if (point.threshold && (!last || last->threshold != point.threshold)) {
            if (!threshold.isEmpty())
                threshold << QPointF(at, threshold.last().y());
            threshold << QPointF(at, *point.threshold);
        }
        const double on = point.relay == RelayState::Activated ? 1 : 0;
        if (!last || last->relay != point.relay) {
            if (!relay.isEmpty())
                relay << QPointF(at, relay.last().y());
            relay << QPointF(at, on);
        }
        if (last && !point.range.isEmpty() && last->range != point.range)
            marks[point.range] << QPointF(at, point.value);
        last = &point;
    }
    if (last) {
        const double end = double((to - 1)->at);
        if (!threshold.isEmpty())
            threshold << QPointF(end, threshold.last().y());
        relay << QPointF(end, relay.last().y());
    }
    m_threshold->replace(threshold);
    m_threshold->setVisible(!threshold.isEmpty());
    m_relayLine->replace(relay);
    m_relayBand->setVisible(std::any_of(from, to, [](const Sample &sample) {
        return sample.point.relay != RelayState::None;
    }));
    for (QScatterSeries *series : m_marks)
        series->clear();
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        marksOf(it.key())->replace(it.value());
}

QScatterSeries *ChartWindow::marksOf(const QString &range)
{
    if (QScatterSeries *series = m_marks.value(range))
        return series;
    auto *series = new QScatterSeries;
    series->setName(QStringLiteral("portata %1").arg(range));
    series->setMarkerSize(9);
    m_chart->addSeries(series);
    series->attachAxis(m_time);
    series->attachAxis(m_valueAxis);
    m_marks.insert(range, series);
    return series;
}

} // namespace station
