#include "chartwindow.h"

#include "chartscale.h"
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
#include <QStatusBar>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace station {

namespace {

constexpr size_t MaxKept = 400000; // an hour of the fastest passes
constexpr size_t MaxKeptOfRecording = 10'000'000; // a school day of the fastest passes
constexpr int DefaultSpan = 10;

QString spanText(int minutes)
{
    return minutes == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minuti").arg(minutes);
}

} // namespace

ChartWindow::ChartWindow(const QString &valueTitle, ChartUse use, QWidget *parent)
    : QMainWindow(parent), m_use(use), m_valueTitle(valueTitle), m_chart(new QChart), m_time(new QDateTimeAxis), m_valueAxis(new QValueAxis),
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
    // Round ticks over whatever the axis shows, the user's zoom included.
    m_valueAxis->setTickType(QValueAxis::TicksDynamic);
    m_valueAxis->setTickAnchor(0.0);
    connect(m_valueAxis, &QValueAxis::rangeChanged, this,
            [this](qreal min, qreal max) { setTickInterval(tickInterval(max - min)); });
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
    // The value axis's labels in the user's number settings, as the time axis's already are.
    m_chart->setLocalizeNumbers(true);

    m_view = new ExploringView(m_chart, use == ChartUse::Recording ? Exploring::ZoomAndPan : Exploring::PointOnly, this);
    m_view->setObjectName(QStringLiteral("grafico"));
    m_view->setAccessibleName(QStringLiteral("Grafico delle letture"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->installEventFilter(this);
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
    auto *note = new QPushButton(QStringLiteral("Nota…"), this);
    note->setObjectName(QStringLiteral("nota"));
    note->setToolTip(QStringLiteral("Aggiunge una nota al cursore scelto, o all'ultima lettura (tasto N)"));
    auto *projector = new QPushButton(QStringLiteral("Proiettore"), this);
    projector->setObjectName(QStringLiteral("proiettore"));
    projector->setToolTip(QStringLiteral("La lettura del cursore, o l'ultima, in cifre grandi per il proiettore"));
    connect(projector, &QPushButton::clicked, this, &ChartWindow::openProjector);

    auto *central = new QWidget(this);
    auto *controls = new QHBoxLayout;
    controls->addWidget(m_pause);
    controls->addWidget(m_span);
    auto *layout = new QVBoxLayout(central);
    auto *beside = new QHBoxLayout;
    beside->addWidget(m_view, 1);
    beside->addWidget(makeSidePanel(valueTitle));
    layout->addLayout(beside, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("stato"));
    statusBar()->addWidget(m_status, 1);
    if (use == ChartUse::Recording) {
        m_pause->hide();
        m_span->addItem(QStringLiteral("tutto"), WholeSpan);
        m_span->setCurrentIndex(m_span->count() - 1);
        auto *reset = new QPushButton(QStringLiteral("Ripristina"), this);
        reset->setObjectName(QStringLiteral("ripristina"));
        auto *svg = new QPushButton(QStringLiteral("Salva SVG…"), this);
        svg->setObjectName(QStringLiteral("salvasvg"));
        auto *another = new QPushButton(QStringLiteral("Aggiungi registrazione…"), this);
        another->setObjectName(QStringLiteral("aggiungi"));
        connect(another, &QPushButton::clicked, this, &ChartWindow::runAsked);
        controls->addWidget(reset);
        controls->addWidget(another);
        controls->addWidget(note);
        controls->addWidget(projector);
        controls->addStretch();
        controls->addWidget(save);
        controls->addWidget(svg);
        m_cursor = new QLabel(this);
        m_cursor->setObjectName(QStringLiteral("cursore"));
        layout->addWidget(m_cursor);
        connect(reset, &QPushButton::clicked, this, &ChartWindow::resetView);
        connect(svg, &QPushButton::clicked, this, &ChartWindow::askAndSaveSvg);
        connect(m_view, &ExploringView::explored, this, &ChartWindow::explored);
        connect(m_view, &ExploringView::pointed, this,
                [this](QPointF value) { m_cursor->setText(readingAt(qint64(value.x()))); });
    } else {
        controls->addWidget(note);
        controls->addWidget(projector);
        controls->addStretch();
        controls->addWidget(save);
    }
    controls->addWidget(workbook);
    layout->addLayout(controls);
    setCentralWidget(central);
    resize(900, 460);
    connect(note, &QPushButton::clicked, this, &ChartWindow::askNote);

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

void ChartWindow::setCaption(const QString &caption)
{
    setWindowTitle(QStringLiteral("Grafico - %1").arg(caption));
}

void ChartWindow::addPoint(const ChartPoint &point)
{
    addPoint(QDateTime::currentMSecsSinceEpoch(), point);
}

void ChartWindow::addPoint(qint64 msecsSinceEpoch, const ChartPoint &point)
{
    if (m_originAt < 0)
        m_originAt = msecsSinceEpoch;
    m_points.add(msecsSinceEpoch, point);
    if (m_use == ChartUse::Recording) {
        if (m_points.size() > MaxKeptOfRecording)
            m_points.forgetFirst(m_points.size() - MaxKeptOfRecording);
        return;
    }
    // Kept for the longest span, and never more than a bound, so that a long run stays small.
    m_points.forgetBefore(msecsSinceEpoch - spans().last() * MsPerMinute);
    if (m_points.size() > MaxKept)
        m_points.forgetFirst(m_points.size() - MaxKept);
}

void ChartWindow::clear()
{
    m_points.clear();
    m_originAt = -1;
    resetView();
}

void ChartWindow::setStatus(const QString &text)
{
    m_status->setText(text);
}

QString ChartWindow::status() const
{
    return m_status->text();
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
    const ChartPoints &points = pointsOf(m_chosenRun);
    const std::optional<size_t> nearest = points.nearest(msecsSinceEpoch + shiftOf(m_chosenRun));
    if (!nearest)
        return {};
    const TimedValue &reading = points.readings()[*nearest];
    return QStringLiteral("%1: %2 %3")
        .arg(QDateTime::fromMSecsSinceEpoch(reading.at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
             QLocale().toString(reading.value, 'g', 15), m_valueTitle);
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

bool ChartWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The readings were thinned for the columns the view had.
    if (watched == m_view && event->type() == QEvent::Resize && m_drawnColumns != 0 && columns() != m_drawnColumns)
        redraw();
    return QMainWindow::eventFilter(watched, event);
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

} // namespace station
