#pragma once

#include "picturebox.h"
#include "rt2043window.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace station::test {

// The lamp-and-display window on the in-memory board with the lamp card.
struct Rt2043Fixture : WindowFixture<Rt2043Window>
{
    Rt2043Fixture() : WindowFixture(QStringLiteral("rt2043")) {}

    QScrollBar *scrollBar() { return find<QScrollBar>(QStringLiteral("HScroll1")); }

    // The files on the lamp row, Image16 (lamp 1) to Image23 (lamp 8).
    QStringList lampRow()
    {
        QStringList files;
        for (int image = 16; image <= 23; ++image)
            files << picture(QStringLiteral("Image%1").arg(image));
        return files;
    }
    // Accendi Lampade clicked at the given event pump of a show.
    void accendiLampadeAtPump(int pump)
    {
        bench.platform.atPump(pump, [this] { click(QStringLiteral("Command1")); });
    }
    // A show that the test failed to stop is stopped, so that no test runs for ever.
    void boundShows(int pumps)
    {
        bench.platform.everyPump([this, pumps] {
            if (bench.platform.pumps() > pumps)
                panel().clickCommand1();
        });
    }
};

// What the lamp row shows for a value: lamp i lit when bit i - 1 is set.
inline QStringList lampRowOf(int value)
{
    QStringList files;
    for (int lamp = 1; lamp <= 8; ++lamp)
        files << QStringLiteral("lamp%1%2.jpg").arg(QLatin1String((value >> (lamp - 1)) & 1 ? "on" : "off")).arg(lamp);
    return files;
}

// Binary text least significant bit first, as Text2 shows it.
inline QString bitsOf(int value)
{
    QString text;
    for (int bit = 0; bit < 8; ++bit)
        text += (value >> bit) & 1 ? QStringLiteral(" 1") : QStringLiteral(" 0");
    return text;
}

// The values of the port-A writes on the wire. Every write must be the whole sequence
// 1 128 5 0 0 255 4 v followed by its pause, and nothing else may stand between writes.
inline bool portAWrites(const WireTrace &trace, QList<int> *values)
{
    static const QStringList head = {QStringLiteral("1"), QStringLiteral("128"), QStringLiteral("5"), QStringLiteral("0"),
                                     QStringLiteral("0"), QStringLiteral("255"), QStringLiteral("4")};
    const QStringList entries = trace.entries();
    values->clear();
    for (qsizetype at = 0; at < entries.size(); at += 9) {
        if (at + 9 > entries.size() || entries.mid(at, 7) != head || entries.at(at + 8) != QLatin1String("P600000"))
            return false;
        bool number = false;
        values->append(entries.at(at + 7).toInt(&number));
        if (!number)
            return false;
    }
    return true;
}

} // namespace station::test
