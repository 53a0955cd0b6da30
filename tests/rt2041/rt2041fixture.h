#pragma once

#include "picturebox.h"
#include "rt2041window.h"
#include "windowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace station::test {

// The real RT2041 window on the in-memory board with the digital I/O card.
struct Rt2041Fixture : WindowFixture<Rt2041Window>
{
    Rt2041Fixture() : WindowFixture(QStringLiteral("rt2041")) {}

    QScrollBar *scrollBar() { return find<QScrollBar>(QStringLiteral("HScroll1")); }
    QLineEdit *box(const char *name) { return find<QLineEdit>(QLatin1String(name)); }

    // The files that eight pictures show, from Image<first> on: lit and dark become 1 and 0, so
    // that a row reads like the flags 1 to 8; any other picture shows by its name.
    QString row(int first, const QString &lit, const QString &dark)
    {
        QString flags;
        for (int number = first; number < first + 8; ++number) {
            const QString file = picture(QStringLiteral("Image%1").arg(number));
            flags += file == lit ? QStringLiteral("1") : file == dark ? QStringLiteral("0") : QLatin1Char('[') + file + QLatin1Char(']');
        }
        return flags;
    }
    QString previewRow() { return row(13, QStringLiteral("led-c.jpg"), QStringLiteral("led-n.jpg")); }
    QString cardRow() { return row(5, QStringLiteral("ledc1.jpg"), QStringLiteral("ledb1.jpg")); }

    void setSwitches(int value)
    {
        QString reply;
        QVERIFY(bench.line.board().card().command(QStringLiteral("switches %1").arg(value), &reply));
    }
    int leds() { return bench.line.board().portA().driven(); }
};

// Both rows before anything was shown on them: the built-in LED picture.
inline const QString BuiltInRow = QStringLiteral("[led][led][led][led][led][led][led][led]");

} // namespace station::test
