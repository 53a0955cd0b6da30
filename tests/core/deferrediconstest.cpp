/*
 * Compares the menu bar extension icon given by DeferredIconStyle with the one its base style
 * gives when asked directly. The first test does so for a style built by hand, in both layout
 * directions. The second installs the style through deferStyleIcons and looks at the button of a
 * real menu bar.
 */
#include "deferredicons.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

using namespace station;

class DeferredIconsTest : public QObject
{
    Q_OBJECT

private slots:
    void sameIconAsTheStyle_data();
    void sameIconAsTheStyle();
    void menuBarButtonShowsIt();
};

void DeferredIconsTest::sameIconAsTheStyle_data()
{
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    // The rows follow the styles available where the test runs, so their number varies between
    // machines.
    for (const QString &name : QStyleFactory::keys()) {
        QTest::newRow(qPrintable(name + QStringLiteral(" ltr"))) << name << Qt::LeftToRight;
        QTest::newRow(qPrintable(name + QStringLiteral(" rtl"))) << name << Qt::RightToLeft;
    }
}

void DeferredIconsTest::sameIconAsTheStyle()
{
    QFETCH(QString, styleName);
    QFETCH(Qt::LayoutDirection, direction);
    DeferredIconStyle style(QStyleFactory::create(styleName));
    QWidget widget;
    // The style reads the direction from the widget it is given, so the same widget goes to both
    // calls below.
    widget.setLayoutDirection(direction);
    const QIcon deferred = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &widget);
    const QIcon direct = style.baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &widget);
    // Two null icons would pass the comparisons that follow.
    QVERIFY(!deferred.isNull());
    QCOMPARE(deferred.availableSizes(), direct.availableSizes());
    for (const int side : {16, 24, 32})
        QCOMPARE(deferred.pixmap(side).toImage(), direct.pixmap(side).toImage());
}

void DeferredIconsTest::menuBarButtonShowsIt()
{
    // The application's style as the programs have it: the extension button of a menu bar too
    // narrow for its menus draws the style's own picture.
    deferStyleIcons();
    // Also secures the static_cast further down, which checks nothing itself.
    QVERIFY(qobject_cast<DeferredIconStyle *>(QApplication::style()));
    QMenuBar bar;
    for (const char *title : {"Setup", "Esci", "Help", "Misura", "Termostato"})
        bar.addMenu(QString::fromLatin1(title));
    // Sixty pixels cannot hold five menus, which forces the extension button to appear.
    bar.resize(60, 30);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The button is internal to QMenuBar and is found by the object name Qt gives it, so the
    // lookup depends on that name.
    auto *extension = bar.findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(extension);
    QVERIFY(extension->isVisible());
    const QStyle *base = static_cast<DeferredIconStyle *>(QApplication::style())->baseStyle();
    const QIcon direct = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, extension);
    QCOMPARE(extension->icon().pixmap(16).toImage(), direct.pixmap(16).toImage());
}

QTEST_MAIN(DeferredIconsTest)
#include "deferrediconstest.moc"
