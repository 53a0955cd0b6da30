#include "rt2041window.h"
#include "rt2043window.h"
#include "rt2045window.h"
#include "rt2047window.h"
#include "rt2049window.h"
#include "testbench.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace station;
using namespace station::test;

namespace {

using MakeWindow = std::function<std::unique_ptr<PanelView>(Seams)>;

template <typename Window>
MakeWindow maker()
{
    return [](Seams seams) { return std::make_unique<Window>(seams); };
}

// One program's window, shown and active, on the in-memory board with its card.
struct ShownWindow
{
    ShownWindow(const QString &card, const MakeWindow &make) : bench(card), window(make(bench.seams()))
    {
        window->show();
        window->activateWindow();
    }

    TestBench bench;
    std::unique_ptr<PanelView> window;
};

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

Q_DECLARE_METATYPE(MakeWindow)

// The five windows from the keyboard and a screen reader: where the focus starts, where Tab goes,
// and what the pictures and buttons are called.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void focusStartsWhereTheUserBegins_data() { programs(); }
    void focusStartsWhereTheUserBegins();
    void tabNeverStopsOnAPicture_data() { programs(); }
    void tabNeverStopsOnAPicture();
    void namesTellWhatThingsAre_data() { programs(); }
    void namesTellWhatThingsAre();
    void altOpensTheMenuWhileAMenuItemRuns_data() { programs(); }
    void altOpensTheMenuWhileAMenuItemRuns();

private:
    static void programs();
};

void KeyboardTest::programs()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<MakeWindow>("make");
    QTest::addColumn<QString>("startFocus");
    QTest::newRow("rt2041") << "rt2041" << maker<Rt2041Window>() << "HScroll1";
    QTest::newRow("rt2043") << "rt2043" << maker<Rt2043Window>() << "HScroll1";
    QTest::newRow("rt2045") << "rt2045" << maker<Rt2045Window>() << "Text1";
    QTest::newRow("rt2047") << "rt2047" << maker<Rt2047Window>() << "Command1";
    QTest::newRow("rt2049") << "rt2049" << maker<Rt2049Window>() << "HScroll1";
}

// The window of the current data row, shown.
std::unique_ptr<ShownWindow> showWindow()
{
    QFETCH(QString, card);
    QFETCH(MakeWindow, make);
    return std::make_unique<ShownWindow>(card, make);
}

void KeyboardTest::focusStartsWhereTheUserBegins()
{
    QFETCH(QString, startFocus);
    const auto shown = showWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown->window.get()));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), startFocus);
}

void KeyboardTest::tabNeverStopsOnAPicture()
{
    QFETCH(QString, startFocus);
    const auto shown = showWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown->window.get()));
    const int controls = static_cast<int>(shown->window->findChildren<QWidget *>().size());
    QStringList visited;
    for (int press = 0; press < controls; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QVERIFY2(!qobject_cast<PictureBox *>(focused), qPrintable(focused->objectName()));
        visited << focused->objectName();
    }
    // The chain goes round: the control it started on comes back.
    QVERIFY2(visited.contains(startFocus), qPrintable(visited.join(QLatin1Char(' '))));
}

void KeyboardTest::namesTellWhatThingsAre()
{
    const auto shown = showWindow();
    for (PictureBox *picture : shown->window->findChildren<PictureBox *>()) {
        QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
        if (picture->role() != PictureBox::Role::Clickable)
            continue;
        const QString name = accessibleName(picture);
        QVERIFY2(!name.isEmpty() && name != picture->objectName(), qPrintable(picture->objectName()));
    }
    QCOMPARE(accessibleName(shown->window->findChild<QWidget *>(QStringLiteral("Image4"))), QStringLiteral("Informazioni"));
    // Buttons keep their visible captions as their names.
    for (QPushButton *button : shown->window->findChildren<QPushButton *>())
        QCOMPARE(accessibleName(button), button->text());
}

// An item chosen from the keyboard whose handler is still running (a measuring loop, a box):
// the bar has left its navigation, so the next Alt opens the menu again instead of only ending it.
void KeyboardTest::altOpensTheMenuWhileAMenuItemRuns()
{
    const auto shown = showWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown->window.get()));
    QMenuBar *bar = shown->window->menuBar();
    const auto pressAlt = [] {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    };
    QString activeInside;
    shown->bench.dialogs.whileNextMessageOpen([&] {
        pressAlt();
        activeInside = bar->activeAction() ? bar->activeAction()->objectName() : QString();
        if (bar->activeAction())
            QTest::keyClick(bar, Qt::Key_Escape);
    });
    pressAlt();
    QVERIFY(bar->hasFocus());
    while (bar->activeAction() && bar->activeAction()->objectName() != QLatin1String("aiuto"))
        QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Space); // Return is the default button's in some windows
    QTRY_COMPARE(shown->bench.dialogs.shown().size(), 1);
    QVERIFY2(!activeInside.isEmpty(), "the Alt inside the running item only ended the menu's navigation");
}

QTEST_MAIN(KeyboardTest)
#include "keyboardtest.moc"
