#include "rt2041window.h"
#include "rt2043window.h"
#include "rt2045window.h"
#include "rt2047window.h"
#include "rt2049window.h"
#include "testbench.h"

#include <QAccessible>
#include <QApplication>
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
        QApplication::setActiveWindow(window.get());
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
    void programs_data();
    void focusStartsWhereTheUserBegins() { check(&KeyboardTest::focusStartsWhereTheUserBegins_); }
    void focusStartsWhereTheUserBegins_data() { programs_data(); }
    void tabNeverStopsOnAPicture_data() { programs_data(); }
    void tabNeverStopsOnAPicture() { check(&KeyboardTest::tabNeverStopsOnAPicture_); }
    void namesTellWhatThingsAre_data() { programs_data(); }
    void namesTellWhatThingsAre() { check(&KeyboardTest::namesTellWhatThingsAre_); }

private:
    void check(void (KeyboardTest::*test)(ShownWindow &, const QString &))
    {
        QFETCH(QString, card);
        QFETCH(MakeWindow, make);
        QFETCH(QString, startFocus);
        ShownWindow shown(card, make);
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        (this->*test)(shown, startFocus);
    }
    void focusStartsWhereTheUserBegins_(ShownWindow &shown, const QString &startFocus);
    void tabNeverStopsOnAPicture_(ShownWindow &shown, const QString &startFocus);
    void namesTellWhatThingsAre_(ShownWindow &shown, const QString &startFocus);
};

void KeyboardTest::programs_data()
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

void KeyboardTest::focusStartsWhereTheUserBegins_(ShownWindow &, const QString &startFocus)
{
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), startFocus);
}

void KeyboardTest::tabNeverStopsOnAPicture_(ShownWindow &shown, const QString &startFocus)
{
    const int controls = static_cast<int>(shown.window->findChildren<QWidget *>().size());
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

void KeyboardTest::namesTellWhatThingsAre_(ShownWindow &shown, const QString &)
{
    const auto pictures = shown.window->findChildren<PictureBox *>();
    for (PictureBox *picture : pictures) {
        QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
        if (picture->role() != PictureBox::Role::Clickable)
            continue;
        const QString name = accessibleName(picture);
        QVERIFY2(!name.isEmpty() && name != picture->objectName(), qPrintable(picture->objectName()));
    }
    QCOMPARE(accessibleName(shown.window->findChild<QWidget *>(QStringLiteral("Image4"))), QStringLiteral("Informazioni"));
    for (QPushButton *button : shown.window->findChildren<QPushButton *>())
        QCOMPARE(accessibleName(button), button->text());
}

QTEST_MAIN(KeyboardTest)
#include "keyboardtest.moc"
