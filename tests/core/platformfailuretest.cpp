/*
 * Feeds lists of Qt log messages to platformFailure and compares the one-line reason it returns.
 * The messages are plain values in order of arrival, so no platform has to fail and no GUI
 * application is started. The rows fix an order of preference: platforms named by the plugin
 * messages, joined with "; ", then the last warning, then the fatal text itself.
 */
#include "platformfailure.h"

#include <QTest>

using station::PlatformMessage;

Q_DECLARE_METATYPE(QList<PlatformMessage>)

namespace {

// The row with nothing but this message expects the paragraph before the blank line, without the
// plugin list.
const QString Fatal = QStringLiteral("This application failed to start because no Qt platform plugin could be "
                                     "initialized. Reinstalling the application may fix this problem.\n\n"
                                     "Available platform plugins are: minimal, offscreen, xcb.");

PlatformMessage plugin(const QString &text)
{
    return {QtInfoMsg, QStringLiteral("qt.qpa.plugin"), text};
}

PlatformMessage fatal()
{
    return {QtFatalMsg, QStringLiteral("default"), Fatal};
}

} // namespace

class PlatformFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void namesEachPlatformTried_data();
    void namesEachPlatformTried();
};

// The messages are Qt 6's own, as a Wayland session without the plugin or a server gives them.
void PlatformFailureTest::namesEachPlatformTried_data()
{
    QTest::addColumn<QList<PlatformMessage>>("messages");
    QTest::addColumn<QString>("reason");
    // A plugin that was not found needs no further cause. One that was found takes its cause from
    // the warning before it, here with the trailing space trimmed.
    QTest::newRow("wayland missing, no X server")
        << QList<PlatformMessage>{plugin(R"(Could not find the Qt platform plugin "wayland" in "")"),
                                  {QtWarningMsg, "qt.qpa.xcb", "could not connect to display "},
                                  plugin(R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)"),
                                  fatal()}
        << "wayland: plugin not installed (Debian package qt6-wayland); xcb: could not connect to display";
    // The first message has an empty category and is still credited to wayland, whose load failure
    // follows it.
    QTest::newRow("no compositor, no X server")
        << QList<PlatformMessage>{{QtCriticalMsg, QString(), "Failed to create wl_display (No such file or directory)"},
                                  plugin(R"(Could not load the Qt platform plugin "wayland" in "" even though it was found.)"),
                                  {QtWarningMsg, "qt.qpa.xcb", "could not connect to display :97"},
                                  plugin(R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)"),
                                  fatal()}
        << "wayland: Failed to create wl_display (No such file or directory); xcb: could not connect to display :97";
    // A debug message is no cause, so "trying" must not appear and the general wording is used.
    QTest::newRow("a plugin that fails without a word")
        << QList<PlatformMessage>{{QtDebugMsg, "qt.qpa.xcb", "trying"},
                                  plugin(R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)"),
                                  fatal()}
        << "xcb: plugin does not start";
    // The package hint belongs to wayland; this name gets none.
    QTest::newRow("an unknown name")
        << QList<PlatformMessage>{plugin(R"(Could not find the Qt platform plugin "nosuch" in "")"), fatal()}
        << "nosuch: plugin not installed";
    // Of several warnings the later one counts, cut at its first line break: "second\nmore" gives
    // "second".
    QTest::newRow("no platform named: Qt's last warning")
        << QList<PlatformMessage>{{QtWarningMsg, "qt.qpa.xcb", "first"}, {QtCriticalMsg, "qt.qpa.xcb", "second\nmore"},
                                  fatal()}
        << "second";
    QTest::newRow("only the fatal message")
        << QList<PlatformMessage>{fatal()}
        << "This application failed to start because no Qt platform plugin could be initialized. "
           "Reinstalling the application may fix this problem.";
}

void PlatformFailureTest::namesEachPlatformTried()
{
    QFETCH(QList<PlatformMessage>, messages);
    QFETCH(QString, reason);
    QCOMPARE(station::platformFailure(messages), reason);
}

QTEST_GUILESS_MAIN(PlatformFailureTest)
#include "platformfailuretest.moc"
