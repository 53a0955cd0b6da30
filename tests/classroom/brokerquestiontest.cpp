#include "brokerquestion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace station;

// station-class started with no broker set anywhere, as from the menu.
class BrokerQuestionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noBrokerAnywhereAsksAndRemembers();
    void aLockedBrokerIsNeverAskedFor();

private:
    QTemporaryDir m_dir;
    QCommandLineParser m_parser;
    QCommandLineOption m_broker{QStringLiteral("broker"), QString(), QStringLiteral("url")};
    BrokerOptions m_brokerOptions;
};

void BrokerQuestionTest::initTestCase()
{
    m_parser.addOption(m_broker);
    m_parser.addOptions(m_brokerOptions.options());
}

void BrokerQuestionTest::init()
{
    qunsetenv("STATION_MQTT");
    QVERIFY(m_parser.parse({QStringLiteral("station-class")}));
}

// Answers the question that is open: each address in turn, and what the window said of each.
struct Answers
{
    QStringList addresses;
    QStringList problems;
    QString suggested;

    void start()
    {
        QTimer::singleShot(0, [this] { answer(); });
    }

    void answer()
    {
        auto *question = qobject_cast<BrokerQuestion *>(QApplication::activeModalWidget());
        if (!question) {
            QTimer::singleShot(10, [this] { answer(); });
            return;
        }
        auto *box = question->findChild<QLineEdit *>(QStringLiteral("broker"));
        if (suggested.isNull())
            suggested = box->text();
        box->setText(addresses.takeFirst());
        QPushButton *connect = nullptr;
        for (QPushButton *button : question->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Collega"))
                connect = button;
        }
        QTest::mouseClick(connect, Qt::LeftButton);
        const auto *problem = question->findChild<QLabel *>(QStringLiteral("problema"));
        problems << (problem->isVisible() ? problem->text() : QString());
        if (question->isVisible() && !addresses.isEmpty())
            QTimer::singleShot(0, [this] { answer(); });
        else if (question->isVisible())
            question->reject();
    }
};

void BrokerQuestionTest::noBrokerAnywhereAsksAndRemembers()
{
    const QString user = m_dir.filePath(QStringLiteral("config/station/station.conf"));
    {
        StationSettings settings(m_dir.filePath(QStringLiteral("no-lab.conf")), user);
        Answers answers{{QStringLiteral("aula.lab:1883"), QStringLiteral("mqtt://aula.lab:1999")}, {}, {}};
        answers.start();
        const std::optional<BrokerSettings> broker = askForBroker(m_parser, m_broker, m_brokerOptions, settings);
        QVERIFY(broker);
        QCOMPARE(broker->address.url(), QStringLiteral("mqtt://aula.lab:1999"));
        QCOMPARE(answers.suggested, QStringLiteral("mqtt://localhost"));
        QCOMPARE(answers.problems.size(), 2);
        QVERIFY2(answers.problems.first().contains(QLatin1String("'aula.lab:1883' is no broker address")),
                 qPrintable(answers.problems.first()));
        QVERIFY(answers.problems.last().isEmpty());
    }
    // The next start goes straight to the remembered broker, with no question.
    StationSettings next(m_dir.filePath(QStringLiteral("no-lab.conf")), user);
    const std::optional<BrokerSettings> broker = askForBroker(m_parser, m_broker, m_brokerOptions, next);
    QVERIFY(broker);
    QCOMPARE(broker->address.url(), QStringLiteral("mqtt://aula.lab:1999"));
}

void BrokerQuestionTest::aLockedBrokerIsNeverAskedFor()
{
    // The lab's broker wins over the user's, and an option naming another one is told.
    QFile lab(m_dir.filePath(QStringLiteral("lab.conf")));
    QVERIFY(lab.open(QIODevice::WriteOnly));
    lab.write("broker=mqtts://aula.lab\nlocked=broker\n");
    lab.close();
    QVERIFY(m_parser.parse({QStringLiteral("station-class"), QStringLiteral("--broker"), QStringLiteral("mqtt://mine")}));
    StationSettings settings(lab.fileName(), m_dir.filePath(QStringLiteral("user.conf")));
    const std::optional<BrokerSettings> broker = askForBroker(m_parser, m_broker, m_brokerOptions, settings);
    QVERIFY(broker);
    QCOMPARE(broker->address.url(), QStringLiteral("mqtts://aula.lab:8883"));
    QVERIFY(settings.takeNotices().join(QLatin1Char('\n')).contains(QLatin1String("--broker 'mqtt://mine'")));
}

QTEST_MAIN(BrokerQuestionTest)
#include "brokerquestiontest.moc"
