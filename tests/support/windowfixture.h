/*
 * Builds a window on a test bench and reaches its controls by object name, with find() as the one
 * lookup behind reading, typing and clicking.
 */
#pragma once

#include "picturebox.h"
#include "testbench.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace station::test {

// A program's real window on the in-memory board with its card, and its controls by name.
template <typename Window>
struct WindowFixture
{
    explicit WindowFixture(const QString &card) : bench(card) {}

    // Declared before window, which is built from its seams: members are constructed in this order
    // and destroyed in reverse, so the bench outlives the window.
    TestBench bench;
    Window window{bench.seams()};

    auto &panel() { return window.panel(); }
    template <typename Control = QWidget>
    Control *find(const QString &name) const
    {
        auto *control = window.template findChild<Control *>(name);
        // A wrong name or control type ends the test program here, so callers use the result
        // unchecked.
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    QString text(const QString &name) const { return find<QLineEdit>(name)->text(); }
    void setText(const QString &name, const QString &text) const { find<QLineEdit>(name)->setText(text); }
    QString picture(const QString &name) const { return find<PictureBox>(name)->pictureFile(); }
    void click(const QString &name) const { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
};

} // namespace station::test
