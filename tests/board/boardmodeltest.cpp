#include "cardbench.h"

#include <QTest>

using namespace station::board;
using namespace station::board::test;

namespace {

// A card that puts given levels on the lines and counts what the board tells it.
class ProbeCard final : public Card
{
public:
    ProbeCard(std::uint8_t a, std::uint8_t b) : m_inputA(a), m_inputB(b) {}

    QString name() const override { return QStringLiteral("probe"); }
    void portsChanged(const PortState &a, const PortState &b) override
    {
        ++changes;
        drivenA = a.driven();
        drivenB = b.driven();
    }
    std::uint8_t inputA() const override { return m_inputA; }
    std::uint8_t inputB() const override { return m_inputB; }
    QString show() const override { return {}; }
    bool command(const QString &, QString *) override { return false; }
    QString commandHelp() const override { return {}; }

    int changes = 0;
    std::uint8_t drivenA = 0;
    std::uint8_t drivenB = 0;

private:
    std::uint8_t m_inputA;
    std::uint8_t m_inputB;
};

} // namespace

class BoardModelTest : public QObject
{
    Q_OBJECT

private slots:
    void repliesComeOnlyForReads_data();
    void repliesComeOnlyForReads();
    void everyByteHasItsMeaning();
    void cardHearsOnlyOfChanges();
    void commandNames();
};

void BoardModelTest::repliesComeOnlyForReads_data()
{
    QTest::addColumn<int>("inputA");
    QTest::addColumn<int>("inputB");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QByteArray>("replies");

    QTest::newRow("outputs read their latch") << 0x5A << 0 << QList<int>{0, 255, 4, 123, 2} << QByteArray("\x7B", 1);
    QTest::newRow("inputs read the card") << 0xA5 << 0x3C << QList<int>{2, 3} << QByteArray("\xA5\x3C", 2);
    QTest::newRow("mixed lines of A") << 0xA0 << 0 << QList<int>{0, 0x0F, 4, 0xF5, 2} << QByteArray("\xA5", 1);
    QTest::newRow("mixed lines of B") << 0 << 0x05 << QList<int>{1, 0x80, 5, 0xFF, 3} << QByteArray("\x85", 1);
    QTest::newRow("latch written before the direction") << 0 << 0 << QList<int>{4, 0x3C, 0, 0xFF, 2} << QByteArray("\x3C", 1);
    QTest::newRow("latch kept while lines are inputs") << 0x01 << 0 << QList<int>{0, 255, 4, 0xF0, 0, 0, 2, 0, 255, 2}
                                                     << QByteArray("\x01\xF0", 2);
    QTest::newRow("command values as arguments") << 0 << 0 << QList<int>{0, 2, 1, 3, 4, 2, 5, 3} << QByteArray();
    QTest::newRow("argument that looks like a read") << 0 << 0 << QList<int>{0, 255, 4, 2, 2} << QByteArray("\x02", 1);
    QTest::newRow("bytes that are no command") << 7 << 0 << QList<int>{6, 255, 200, 2} << QByteArray("\x07", 1);
    QTest::newRow("ignored byte does not shift the framing") << 0 << 0 << QList<int>{6, 4, 9, 0, 255, 2}
                                                           << QByteArray("\x09", 1);
    QTest::newRow("replies of 0 and 255") << 0 << 255 << QList<int>{2, 3} << QByteArray("\x00\xFF", 2);
}

void BoardModelTest::repliesComeOnlyForReads()
{
    QFETCH(int, inputA);
    QFETCH(int, inputB);
    QFETCH(QList<int>, bytes);
    QFETCH(QByteArray, replies);
    BoardModel board(std::make_unique<ProbeCard>(inputA, inputB));
    QCOMPARE(feed(board, bytes), replies);
}

void BoardModelTest::everyByteHasItsMeaning()
{
    BoardModel board(std::make_unique<ProbeCard>(0, 0));
    const QList<std::pair<int, ByteMeaning>> steps = {
        {byteOf(Command::WRITE_A), ByteMeaning::Command}, {byteOf(Command::READ_A), ByteMeaning::Argument}, {9, ByteMeaning::Ignored},
        {byteOf(Command::READ_B), ByteMeaning::Command},  {byteOf(Command::DIR_B), ByteMeaning::Command},   {200, ByteMeaning::Argument},
        {255, ByteMeaning::Ignored},
    };
    for (const auto &[byte, meaning] : steps) {
        board.receive(static_cast<std::uint8_t>(byte));
        QCOMPARE(board.lastMeaning(), meaning);
    }
}

void BoardModelTest::cardHearsOnlyOfChanges()
{
    auto owned = std::make_unique<ProbeCard>(0, 0);
    ProbeCard &card = *owned;
    BoardModel board(std::move(owned));

    feed(board, {0, 0x0F, 4, 0xFF});
    QCOMPARE(card.changes, 2);
    QCOMPARE(card.drivenA, 0x0F);
    feed(board, {0, 0x0F, 4, 0xFF, 2, 3});
    QCOMPARE(card.changes, 2);
    feed(board, {1, 0xFF, 5, 0x81});
    QCOMPARE(card.changes, 4);
    QCOMPARE(card.drivenB, 0x81);
    QCOMPARE(board.portA().direction, 0x0F);
    QCOMPARE(board.portA().latch, 0xFF);
}

void BoardModelTest::commandNames()
{
    QCOMPARE(station::wire::commandName(Command::DIR_A), QStringLiteral("DIR_A"));
    QCOMPARE(station::wire::commandName(Command::READ_B), QStringLiteral("READ_B"));
    QCOMPARE(station::wire::commandName(Command::WRITE_B), QStringLiteral("WRITE_B"));
    QVERIFY(station::wire::commandName(std::uint8_t{6}).isEmpty());
}

QTEST_GUILESS_MAIN(BoardModelTest)
#include "boardmodeltest.moc"
