#pragma once

#include "dialogs.h"
#include "recordedwindow.h"
#include "rt2045window.h"
#include "rt2047window.h"

#include <QFile>
#include <QTest>

namespace station::test {

// A recording made by the program's own window on the in-memory board.
inline void recordThermostat(const QString &path)
{
    RecordedWindow<Rt2045Window> f(QStringLiteral("rt2045"), path);
    f.window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("22.5"));
    QList<int> bytes;
    for (int i = 0; i < 30; ++i)
        bytes << 170 + i % 7;
    f.bench.line.scriptReplyBytes(bytes);
    f.runPasses([&f] { f.window->panel().clickTstat(); }, int(bytes.size()));
}

inline void recordAutorange(const QString &path)
{
    RecordedWindow<Rt2047Window> f(QStringLiteral("rt2047"), path);
    const QList<int> bytes = QList<int>(24, 51) << 255 << 255 << 51 << 51 << 77;
    f.bench.line.scriptReplyBytes(bytes);
    f.bench.dialogs.answerMessage(Answer::Retry);
    f.bench.dialogs.answerMessage(Answer::Retry);
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, int(bytes.size()));
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

using Recorder = void (*)(const QString &);

} // namespace station::test

Q_DECLARE_METATYPE(station::test::Recorder)
