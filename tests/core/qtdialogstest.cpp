/*
 * Opens real Qt message and input boxes and checks their answers, texts, captions and widths. The
 * dialog calls block until the box closes, so each test first hands an action to whenBoxOpen and
 * then makes the call. The action runs inside the box's own event loop, where it reads what it
 * needs and ends the box, and the blocked call then returns the answer to the test. Reversing the
 * two steps would leave a box open with nobody to answer it.
 */
#include "guistart.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace station;

namespace {

// Acts on the modal box once it is open; the box's own loop runs meanwhile.
void whenBoxOpen(std::function<void(QWidget *)> action)
{
    // The timer fires once an event loop runs, which is the one of the box opened next. The action
    // is moved into the lambda because whenBoxOpen has returned by then. Test variables captured
    // by reference are still alive, as the test function is waiting in the dialog call.
    QTimer::singleShot(0, [action = std::move(action)] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        action(QApplication::activeModalWidget());
    });
}

// The casts are unchecked, so box must be a QMessageBox. For a standard button that the box lacks,
// button() gives null.
QPushButton *buttonOf(QWidget *box, QMessageBox::StandardButton which)
{
    return static_cast<QPushButton *>(static_cast<QMessageBox *>(box)->button(which));
}

} // namespace

class QtDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test functions; the result decides later whether the
    // captions can be compared.
    void initTestCase() { m_italian = installItalianTranslation(*qApp); }
    void yesNoStopBox();
    void abortRetryIgnoreIgnoresEscape();
    void retryCancelTakesEscapeAsCancel();
    void inputBoxOffersTheDefaultAndCancelGivesEmpty();
    void buttonsReadItalian_data();
    void buttonsReadItalian();
    void narrowBoxesLeaveRoomForTheirTitle_data();
    void narrowBoxesLeaveRoomForTheirTitle();

private:
    bool m_italian = false;
};

void QtDialogsTest::yesNoStopBox()
{
    QtDialogs dialogs;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    whenBoxOpen([&](QWidget *box) {
        icon = static_cast<QMessageBox *>(box)->icon();
        text = static_cast<QMessageBox *>(box)->text();
        buttonOf(box, QMessageBox::No)->click();
    });
    const Answer answer = dialogs.messageBox(QStringLiteral("riga 1") + LineBreak + QStringLiteral("riga 2"),
                                             MessageStyle::YesNoStop, QStringLiteral("Attenzione"),
                                             QStringLiteral("demo.hlp"), 1000);
    QCOMPARE(answer, Answer::No);
    QCOMPARE(icon, QMessageBox::Critical);
    // LineBreak has to arrive in the box as a single "\n".
    QCOMPARE(text, QStringLiteral("riga 1\nriga 2"));
}

void QtDialogsTest::abortRetryIgnoreIgnoresEscape()
{
    QtDialogs dialogs;
    bool stillOpen = false;
    whenBoxOpen([&](QWidget *box) {
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        // Visibility is read after both attempts to close and before the click on Retry, which
        // does end the box.
        stillOpen = box->isVisible();
        buttonOf(box, QMessageBox::Retry)->click();
    });
    QCOMPARE(dialogs.messageBox(QStringLiteral("Overrange"), MessageStyle::AbortRetryIgnore, QStringLiteral("t"), {}, 0),
             Answer::Retry);
    QVERIFY(stillOpen);
}

void QtDialogsTest::retryCancelTakesEscapeAsCancel()
{
    QtDialogs dialogs;
    // Cancel is among the buttons here, so Qt maps Escape to it. Abort, Retry and Ignore offer no
    // such button.
    whenBoxOpen([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(dialogs.messageBox(QStringLiteral("Overrange"), MessageStyle::RetryCancel, QStringLiteral("t"), {}, 0),
             Answer::Cancel);
}

void QtDialogsTest::inputBoxOffersTheDefaultAndCancelGivesEmpty()
{
    QtDialogs dialogs;
    QString offered;
    whenBoxOpen([&](QWidget *box) {
        offered = static_cast<QInputDialog *>(box)->textValue();
        static_cast<QInputDialog *>(box)->accept();
    });
    QCOMPARE(dialogs.askInput(QStringLiteral("Selz.Porta COM1 COM2"), QStringLiteral("Inserisci COM"), QStringLiteral("2")),
             QStringLiteral("2"));
    QCOMPARE(offered, QStringLiteral("2"));
    // Rejecting gives an empty string although "2" was offered, so a caller can tell Cancel from
    // an accepted default.
    whenBoxOpen([](QWidget *box) { static_cast<QInputDialog *>(box)->reject(); });
    QCOMPARE(dialogs.askInput(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("2")), QString());
}

namespace {

QStringList captionsOf(QWidget *box)
{
    QStringList captions;
    for (const QPushButton *button : box->findChildren<QPushButton *>())
        captions << button->text().remove(QLatin1Char('&'));
    // The order of dialog buttons depends on the platform's style. Sorting makes the comparison
    // independent of it, so the expected lists must be in sorted order too.
    captions.sort();
    return captions;
}

} // namespace

void QtDialogsTest::buttonsReadItalian_data()
{
    QTest::addColumn<std::optional<MessageStyle>>("style"); // none: the input box
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("OK") << std::optional(MessageStyle::Ok) << QStringList{"OK"};
    QTest::newRow("OK, Annulla") << std::optional(MessageStyle::OkCancel) << QStringList{"Annulla", "OK"};
    QTest::newRow("Interrompi, Riprova, Ignora") << std::optional(MessageStyle::AbortRetryIgnore)
                                                 << QStringList{"Ignora", "Interrompi", "Riprova"};
    QTest::newRow("Sì, No, Annulla") << std::optional(MessageStyle::YesNoCancel) << QStringList{"Annulla", "No", "Sì"};
    QTest::newRow("Sì, No") << std::optional(MessageStyle::YesNoStop) << QStringList{"No", "Sì"};
    QTest::newRow("Riprova, Annulla") << std::optional(MessageStyle::RetryCancel) << QStringList{"Annulla", "Riprova"};
    // An empty optional makes the test call askInput instead of messageBox.
    QTest::newRow("input box") << std::optional<MessageStyle>() << QStringList{"Annulla", "OK"};
}

void QtDialogsTest::buttonsReadItalian()
{
    QFETCH(std::optional<MessageStyle>, style);
    QFETCH(QStringList, captions);
    // The captions come from Qt's own translation; without it they would not be Italian and the
    // comparison would say nothing about the dialogs.
    if (!m_italian)
        QSKIP("qtbase_it.qm is not installed (Debian package qt6-translations-l10n)");
    QtDialogs dialogs;
    QStringList shown;
    whenBoxOpen([&](QWidget *box) {
        shown = captionsOf(box);
        // done() ends either kind of box, even one that ignores Escape and close(). The answer is
        // not looked at.
        static_cast<QDialog *>(box)->done(0);
    });
    if (style)
        dialogs.messageBox(QStringLiteral("p"), *style, QStringLiteral("t"), {}, 0);
    else
        dialogs.askInput(QStringLiteral("p"), QStringLiteral("t"), QString());
    QCOMPARE(shown, captions);
}

// A title bar centres the title and lays three buttons, each about a line and a half wide, over
// its right end: a box with a short text is still wide enough for its title beside them.
void QtDialogsTest::narrowBoxesLeaveRoomForTheirTitle_data()
{
    QTest::addColumn<std::optional<MessageStyle>>("style"); // none: the input box
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::newRow("overrange") << std::optional(MessageStyle::Ok) << "Sei in OVERRANGE " << "Portata Volt";
    QTest::newRow("port question") << std::optional<MessageStyle>() << "Scegli la Porta COM1 o COM2" << "Inserisci COM";
}

void QtDialogsTest::narrowBoxesLeaveRoomForTheirTitle()
{
    QFETCH(std::optional<MessageStyle>, style);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QtDialogs dialogs;
    int width = 0;
    int needed = 0;
    whenBoxOpen([&](QWidget *box) {
        // The title is measured in bold, which usually takes more room than the box's regular
        // font.
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Three buttons of one and a half line heights take 4.5 heights, and a centred title needs
        // that room on both sides, so 9 heights are added. With a height of 20 that is 180 pixels
        // beside the title. Multiplying before dividing keeps the half from being lost in integer
        // arithmetic.
        needed = metrics.horizontalAdvance(title) + 2 * 3 * 3 * metrics.height() / 2;
        width = box->width();
        static_cast<QDialog *>(box)->done(0);
    });
    if (style)
        dialogs.messageBox(prompt, *style, title, {}, 0);
    else
        dialogs.askInput(prompt, title, QString());
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

QTEST_MAIN(QtDialogsTest)
#include "qtdialogstest.moc"
