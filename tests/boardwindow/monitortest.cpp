/*
 * Checks the byte monitor: how a byte on the line becomes a row of text, and how rows are held,
 * dropped and saved. Bytes reach the MonitorModel through a WindowBench, as the window gets them,
 * or by direct calls such as received() and sent() with times the test chooses. New lines wait
 * until takeBatch() turns them into rows, so it has to be called before a row's text is read.
 */
#include "boardwindowfixture.h"
#include "bytemonitor.h"
#include "monitormodel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace station;
using boardwindow::MonitorModel;
using boardwindow::test::WindowBench;

class MonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void linesDecodeTheCommands_data();
    void linesDecodeTheCommands();
    void ringKeepsTheNewest();
    void mischiefIsShownAsMeant();
    void linesComeInBatches();
    void savesEveryLine();
};

namespace {
// The decoded column of each line.
QStringList decoded(const MonitorModel &model)
{
    QStringList texts;
    // Two spaces part the columns and the decoded text is the last, so what follows the last
    // double space is taken. Texts such as READ_B → 0 have single spaces only and stay whole.
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.line(row).section(QLatin1String("  "), -1).trimmed();
    return texts;
}
} // namespace

void MonitorTest::linesDecodeTheCommands_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QStringList>("lines");

    // A command that takes a value gives two lines: its name, then the name again with the value.
    QTest::newRow("direction and write") << "rt2049" << QList<int>{0, 255, 4, 123}
                                         << QStringList{"DIR_A", "DIR_A 255", "WRITE_A", "WRITE_A 123"};
    QTest::newRow("a read and its reply") << "rt2041" << QList<int>{3} << QStringList{"READ_B", "READ_B → 0"};
    // Port A is all outputs and holds the 7 just written, so READ_A gives it back.
    QTest::newRow("two reads, replies in order") << "rt2049" << QList<int>{0, 255, 4, 7, 2, 3}
                                                 << QStringList{"DIR_A", "DIR_A 255", "WRITE_A", "WRITE_A 7", "READ_A",
                                                                "READ_A → 7", "READ_B", "READ_B → 0"};
    // 9 is passed over alone and does not take the 5 as its value, so WRITE_B is still recognized.
    QTest::newRow("a byte that is no command") << "rt2049" << QList<int>{9, 5, 1}
                                               << QStringList{"ignorato: non è un comando", "WRITE_B", "WRITE_B 1"};
}

void MonitorTest::linesDecodeTheCommands()
{
    QFETCH(QString, card);
    QFETCH(QList<int>, bytes);
    QFETCH(QStringList, lines);
    WindowBench bench(card);
    bench.send(bytes);
    MonitorModel &model = bench.window->monitor().model();
    QVERIFY(model.takeBatch());
    QCOMPARE(decoded(model), lines);
}

void MonitorTest::mischiefIsShownAsMeant()
{
    MonitorModel model;
    model.received(std::chrono::milliseconds(1), 2, board::ByteMeaning::Command);
    model.sentStray(std::chrono::milliseconds(2), 0x55);
    model.lost(std::chrono::milliseconds(3), 160);
    model.received(std::chrono::milliseconds(4), 3, board::ByteMeaning::Command);
    model.sent(std::chrono::milliseconds(5), 7);
    QVERIFY(model.takeBatch());
    // The stray byte answers no read; the lost reply was the READ_A's, so the next is the READ_B's.
    QCOMPARE(decoded(model), (QStringList{"READ_A", "disturbo (apposta)", "READ_A → 160 persa (apposta)", "READ_B",
                                          "READ_B → 7"}));
    // The stray byte did go out on the line; the lost reply did not, so it shows no direction.
    QVERIFY(model.line(1).contains(QLatin1String(" tx ")));
    QVERIFY(model.line(2).contains(QLatin1String(" -- ")));
}

void MonitorTest::ringKeepsTheNewest()
{
    MonitorModel model(nullptr, 5);
    // Eight lines in one batch already exceed the ring of five. The three batches of one line
    // further down then push out one old line each.
    for (int byte = 0; byte < 8; ++byte)
        model.received(std::chrono::milliseconds(byte), static_cast<std::uint8_t>(9 + byte), board::ByteMeaning::Ignored);
    model.takeBatch();
    QCOMPARE(model.rowCount(), 5);
    for (int byte = 8; byte < 11; ++byte) {
        model.received(std::chrono::milliseconds(byte), static_cast<std::uint8_t>(9 + byte), board::ByteMeaning::Ignored);
        model.takeBatch();
    }
    QCOMPARE(model.rowCount(), 5);
    // The oldest kept is the sixth byte of eleven; the lines follow in order.
    QCOMPARE(model.line(0), QStringLiteral("      6.000 ms  rx   15  0x0F  ignorato: non è un comando"));
    // The values start at 9, so the times 6 to 10 ms left in the ring go with the values 15 to 19.
    QVERIFY(model.line(4).contains(QLatin1String("  19  0x13  ")));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void MonitorTest::linesComeInBatches()
{
    MonitorModel model;
    // With no read waiting for it, a sent byte is shown as a plain risposta.
    model.sent(std::chrono::microseconds(1500), 168);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.takeBatch());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("      1.500 ms  tx  168  0xA8  risposta"));
    // Nothing has come since the last batch, which takeBatch() tells by returning false.
    QVERIFY(!model.takeBatch());
}

void MonitorTest::savesEveryLine()
{
    WindowBench bench(QStringLiteral("rt2049"));
    bench.send({0, 255, 2});
    bench.window->monitor().model().takeBatch();
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("monitor.txt"));
    QString error;
    QVERIFY2(bench.window->monitor().save(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three bytes received and the one reply to the read.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines.last().endsWith(QStringLiteral("READ_A → 0")), qPrintable(lines.last()));
    // The folder absent does not exist, so the file cannot be created, and save() must return
    // false and say why.
    QVERIFY(!bench.window->monitor().save(directory.filePath(QStringLiteral("absent/monitor.txt")), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(MonitorTest)
#include "monitortest.moc"
