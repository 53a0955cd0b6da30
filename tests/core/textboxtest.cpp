/*
 * Checks that showText and showTextFromStart leave a QLineEdit as plain setText calls would, yet
 * cause no repaint when the text is unchanged. The first test brings two boxes into the same
 * state, writes to one through the function under test and to the other through writeAsBefore, and
 * compares them. The second counts paint events on a visible box with PaintCounter.
 */
#include "textbox.h"

#include <QLineEdit>
#include <QTest>

using namespace station;

namespace {

// Lets a data row choose which of the two functions is under test.
enum class Writer { Plain, FromStart };

// Counts the paints a box gets.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the box still paints itself while being counted.
        return false;
    }
};

void write(Writer writer, QLineEdit *box, const QString &text)
{
    if (writer == Writer::Plain)
        showText(box, text);
    else
        showTextFromStart(box, text);
}

// What setText (and, from the start, setCursorPosition(0)) would leave in the box.
void writeAsBefore(Writer writer, QLineEdit *box, const QString &text)
{
    // setText drops the selection and moves the cursor to the end, even for an equal text. Leaving
    // out the call for an equal text would therefore leave a visible difference.
    box->setText(text);
    if (writer == Writer::FromStart)
        box->setCursorPosition(0);
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void leavesTheBoxAsSetTextWould_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("text");
        const QString longNumber = QStringLiteral("20.8333333333333");
        // Each case is listed once for each function; the prefix keeps the row names distinct.
        for (const auto &[writer, name] : {std::pair{Writer::Plain, "plain"}, std::pair{Writer::FromStart, "from start"}}) {
            const QByteArray prefix = QByteArray(name) + ": ";
            QTest::newRow(prefix + "new text") << writer << QStringLiteral("0") << 1 << false << longNumber;
            QTest::newRow(prefix + "same text, cursor inside") << writer << longNumber << 3 << false << longNumber;
            // 16 is the length of longNumber, so the cursor already stands where setText would put
            // it.
            QTest::newRow(prefix + "same text, cursor at the end") << writer << longNumber << 16 << false << longNumber;
            QTest::newRow(prefix + "same text, cursor at the start") << writer << longNumber << 0 << false << longNumber;
            QTest::newRow(prefix + "same text, part selected") << writer << longNumber << 0 << true << longNumber;
            QTest::newRow(prefix + "typed over") << writer << QStringLiteral("abc") << 3 << false << longNumber;
        }
    }

    void leavesTheBoxAsSetTextWould()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, shown);
        QFETCH(int, cursor);
        QFETCH(bool, selected);
        QFETCH(QString, text);
        QLineEdit box;
        QLineEdit expected;
        box.resize(40, 20);
        expected.resize(40, 20);
        for (QLineEdit *each : {&box, &expected}) {
            each->setText(shown);
            each->setCursorPosition(cursor);
            // setSelection(2, 3) selects ".83" in longNumber and moves the cursor to 5, replacing
            // the position set just before.
            if (selected)
                each->setSelection(2, 3);
        }
        write(writer, &box, text);
        writeAsBefore(writer, &expected, text);
        QCOMPARE(box.text(), expected.text());
        QCOMPARE(box.cursorPosition(), expected.cursorPosition());
        QCOMPARE(box.selectedText(), expected.selectedText());
    }

    void repaintsOnlyWhatChanged_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("repainted");
        QTest::newRow("plain, same") << Writer::Plain << QStringLiteral("32") << false;
        QTest::newRow("plain, new") << Writer::Plain << QStringLiteral("33") << true;
        QTest::newRow("from start, same") << Writer::FromStart << QStringLiteral("32") << false;
        QTest::newRow("from start, new") << Writer::FromStart << QStringLiteral("33") << true;
    }

    void repaintsOnlyWhatChanged()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, text);
        QFETCH(bool, repainted);
        QLineEdit box;
        box.setFocusPolicy(Qt::NoFocus); // no blinking cursor to repaint
        // Writing "32" through the same function first makes the later "32" an unchanged text.
        write(writer, &box, QStringLiteral("32"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        PaintCounter counter;
        // The filter goes in after the window is exposed, so that the paints needed to show it are
        // not counted.
        box.installEventFilter(&counter);
        write(writer, &box, text);
        // A changed text only schedules its repaint; the paint event is delivered here.
        QCoreApplication::processEvents();
        // One change may cause more than one paint, so the test asks whether there was a repaint,
        // not how many.
        QCOMPARE(counter.paints > 0, repainted);
    }
};

QTEST_MAIN(TextBoxTest)
#include "textboxtest.moc"
