#pragma once

#include "pictures/picturebox.h"
#include "rt2045window.h"
#include "testbench.h"

#include <QAction>
#include <QLineEdit>

namespace station::test {

// Thrown at a pump to end a measuring loop, which never ends by itself.
struct Stop
{
};

// The thermometer window on the in-memory board with the thermometer card.
struct Rt2045Fixture
{
    TestBench bench{QStringLiteral("rt2045")};
    Rt2045Window window{bench.seams()};

    Rt2045Panel &panel() { return window.panel(); }
    template <typename Control = QWidget>
    Control *find(const QString &name)
    {
        auto *control = window.findChild<Control *>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    QString text(const QString &name) { return find<QLineEdit>(name)->text(); }
    void setText(const QString &name, const QString &text) { find<QLineEdit>(name)->setText(text); }
    QAction *menuItem(const QString &name) { return find<QAction>(name); }

    void setTemperature(double celsius)
    {
        QString reply;
        bench.line.board().card().command(QStringLiteral("temp %1").arg(celsius), &reply);
    }
    // The reply bytes of the next reads, one a read.
    void scriptSamples(const QList<int> &bytes)
    {
        QList<QByteArray> replies;
        for (int byte : bytes)
            replies << QByteArray(1, static_cast<char>(byte));
        bench.line.scriptReplies(replies);
    }
    // Runs a mode (started with the port chosen) until it has made the given number of passes:
    // the wait of the next pass is ended by Stop. Each wait pumps once, its reply being there.
    bool runPasses(void (Rt2045Panel::*mode)(), int passes)
    {
        bench.platform.atPump(passes + 1, [] { throw Stop{}; });
        try {
            (panel().*mode)();
        } catch (const Stop &) {
            return true;
        }
        return false;
    }
    bool portBRelay() { return bench.line.board().portB().driven() & 1; }
};

} // namespace station::test
