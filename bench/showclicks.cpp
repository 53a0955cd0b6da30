#include "showclicks.h"

#include "benchlink.h"
#include "lightshows.h"
#include "rt2043window.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMetaObject>

#include <algorithm>

namespace station::bench {

namespace {

// Buttons F1..F10 in show order.
const QStringList &showButtons()
{
    static const QStringList buttons = [] {
        QStringList names;
        for (const LightShow &show : lightShows())
            names << show.control;
        return names;
    }();
    return buttons;
}

// The real platform, but every pump first queues the next click as the window system would.
class ClickingPlatform final : public Platform
{
public:
    ClickingPlatform(int clicks, ShowClickFigures &figures) : m_clicks(clicks), m_figures(figures) {}

    void watch(Rt2043Window *window, const char *stackBase)
    {
        m_window = window;
        m_stackBase = stackBase;
    }
    void pumpEvents() override
    {
        const char here = 0;
        m_figures.deepestStackBytes = std::max<long long>(m_figures.deepestStackBytes, m_stackBase - &here);
        m_figures.deepestNesting = std::max(m_figures.deepestNesting, m_window->panel().showNesting());
        if (m_figures.clicks < m_clicks) {
            ++m_figures.clicks;
            click(showButtons().at(m_figures.clicks % showButtons().size()));
        } else if (!m_stopping) {
            m_stopping = true;
            m_sinceStop.start();
            click(QStringLiteral("Command1"));
        }
        m_real.pumpEvents();
    }
    void waitForEvents(Clock::time_point deadline) override { m_real.waitForEvents(deadline); }
    Clock::time_point now() const override { return m_real.now(); }
    void busyPause(long long count) override
    {
        if (m_stopping)
            m_real.busyPause(count);
    }
    [[noreturn]] void endProgram() override { m_real.endProgram(); }

    double secondsSinceStop() const { return m_stopping ? double(m_sinceStop.nsecsElapsed()) / 1e9 : 0.0; }

private:
    void click(const QString &button)
    {
        QMetaObject::invokeMethod(m_window->findChild<QAbstractButton *>(button), &QAbstractButton::click,
                                  Qt::QueuedConnection);
    }

    QtPlatform m_real;
    int m_clicks;
    ShowClickFigures &m_figures;
    Rt2043Window *m_window = nullptr;
    const char *m_stackBase = nullptr;
    bool m_stopping = false;
    QElapsedTimer m_sinceStop;
};

} // namespace

ShowClickFigures clickShows(int clicks, const QString &device)
{
    ShowClickFigures figures;
    pointPortAt(device);
    QtSerialLine line;
    BenchDialogs dialogs;
    ClickingPlatform platform(clicks, figures);
    Rt2043Window window(Seams{line, dialogs, platform});
    const char base = 0;
    platform.watch(&window, &base);
    window.findChild<QAbstractButton *>(showButtons().first())->click();
    figures.stopSeconds = platform.secondsSinceStop();
    figures.completed = figures.clicks == clicks && window.panel().showNesting() == 0;
    line.setPortOpen(false);
    return figures;
}

} // namespace station::bench
