#pragma once

#include "picturebox.h"
#include "rt2045window.h"
#include "windowfixture.h"

#include <QAction>
#include <QLineEdit>

namespace station::test {

// Thrown at a pump to end a measuring loop, which never ends by itself.
struct Stop
{
};

// The thermometer window on the in-memory board with the thermometer card.
struct Rt2045Fixture : WindowFixture<Rt2045Window>
{
    Rt2045Fixture() : WindowFixture(QStringLiteral("rt2045")) {}

    QAction *menuItem(const QString &name) { return find<QAction>(name); }

    void setTemperature(double celsius)
    {
        QString reply;
        bench.line.board().card().command(QStringLiteral("temp %1").arg(celsius), &reply);
    }
    // The reply bytes of the next reads, one a read.
    void scriptSamples(const QList<int> &bytes) { bench.line.scriptReplyBytes(bytes); }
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
