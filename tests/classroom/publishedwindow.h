#pragma once

#include "brokerprocess.h"
#include "csvrecord.h"
#include "stationpublisher.h"
#include "testbench.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace station::test {

struct Stop
{
};

// One message as the watcher saw it.
struct Seen
{
    bool retained = false;
    QString topic;
    QJsonObject payload;
};

inline QList<Seen> seenMessages(const QStringList &lines)
{
    QList<Seen> seen;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 3)
            continue;
        const QString payload = line.section(QLatin1Char(' '), 2);
        seen << Seen{parts.at(0) == QLatin1String("1"), parts.at(1),
                     QJsonDocument::fromJson(payload.toUtf8()).object()};
    }
    return seen;
}

inline QList<Seen> onTopic(const QList<Seen> &seen, const QString &topic)
{
    QList<Seen> matching;
    for (const Seen &message : seen) {
        if (message.topic == topic)
            matching << message;
    }
    return matching;
}

// Whether the watcher has seen the program's state go offline.
inline std::function<bool(const QStringList &)> offlineSeen(const QString &stateTopic)
{
    return [stateTopic](const QStringList &lines) {
        for (const Seen &message : onTopic(seenMessages(lines), stateTopic)) {
            if (message.payload.value(QLatin1String("online")) == false)
                return true;
        }
        return false;
    };
}

inline BrokerSettings settingsFor(const BrokerProcess &broker)
{
    QString why;
    BrokerSettings settings;
    settings.address = *parseBrokerUrl(broker.url(), why);
    return settings;
}

// A program's window on the in-memory board, its passes and operations published; the passes also
// go into a CSV record when one is named.
template <typename Window>
struct PublishedWindow
{
    PublishedWindow(const QString &card, const BrokerSettings &settings, const QString &station,
                    const QString &csvPath = {}, Discovery discovery = Discovery::Off)
        : program(card), stationName(station), bench(card),
          publisher(settings,
                    StationIdentity{station, card, QStringLiteral("1.0"), QStringLiteral("2026-03-02T08:15:00.000+01:00")},
                    discovery)
    {
        if constexpr (requires { Window::recordLayout(); }) {
            if (!csvPath.isEmpty()) {
                csv = std::make_unique<CsvRecord>(csvPath, Window::recordLayout().columns);
                csv->open();
            }
        }
        log = std::make_unique<ReadingLog>(csv.get(), nullptr, &publisher);
        publisher.setPortSource([this] { return bench.line.isOpen() ? bench.line.deviceName() : QString(); });
        publisher.setTroubleAlert([this](BrokerTrouble kind, const QString &why) { troubles << std::pair(kind, why); });
        publisher.start();
        window = std::make_unique<Window>(Seams{bench.line, bench.dialogs, bench.platform, log.get(), &publisher});
        bench.choosePort();
    }
    // Runs the handler until the given number of passes has been made.
    void runPasses(const std::function<void()> &handler, int passes)
    {
        bench.platform.atPump(bench.platform.pumps() + passes + 1, [] { throw Stop{}; });
        QVERIFY_THROWS_EXCEPTION(Stop, handler());
    }
    QString topic(const char *leaf) const
    {
        return QStringLiteral("station/%1/%2/%3").arg(stationName, program, QLatin1String(leaf));
    }

    QString program;
    QString stationName;
    TestBench bench;
    StationPublisher publisher;
    std::unique_ptr<CsvRecord> csv;
    std::unique_ptr<ReadingLog> log;
    std::unique_ptr<Window> window;
    QList<std::pair<BrokerTrouble, QString>> troubles;
};

} // namespace station::test
