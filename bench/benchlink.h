#pragma once

#include "protocol.h"
#include "boardlink.h"
#include "linkboxes.h"
#include "qtserialline.h"
#include "tracingline.h"
#include "dialogs.h"
#include "qtplatform.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace station::bench {

// Port 2 of the programs names device from now on.
inline void pointPortAt(const QString &device)
{
    qputenv("STATION_COM2", device.toLocal8Bit());
}

// The port question answered as a user of the virtual board would: Yes, then port 2.
class BenchDialogs final : public Dialogs
{
public:
    Answer messageBox(const QString &prompt, MessageStyle style, const QString &, const QString &, int) override
    {
        if (style == MessageStyle::YesNoStop)
            return Answer::Yes;
        std::fprintf(stderr, "station bench: %s\n", qPrintable(QString(prompt).replace(LineBreak, QLatin1Char(' '))));
        return Answer::Ok;
    }
    QString askInput(const QString &, const QString &, const QString &) override { return QStringLiteral("2"); }
};

enum class Tracing { Off, On };

// The line of a program, traced into a scratch file when asked.
struct BenchLine
{
    explicit BenchLine(Tracing tracing)
    {
        if (tracing == Tracing::On)
            file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    SerialLine &line() { return file.isOpen() ? static_cast<SerialLine &>(traced) : real; }

    QtSerialLine real;
    QTemporaryDir dir;
    QFile file{dir.filePath(QStringLiteral("trace.txt"))};
    TracingLine traced{real, file};
};

// The link of a program, opened on the device of a board, with port A made inputs.
struct Link
{
    explicit Link(const QString &device, Tracing tracing = Tracing::Off) : line(tracing)
    {
        pointPortAt(device);
        board.apri_linea();
        board.sendByte(wire::byteOf(wire::Command::DIR_A));
        board.sendByte(0);
    }
    ~Link() { board.closeLink(); }

    BenchLine line;
    BenchDialogs dialogs;
    QtPlatform platform;
    LinkBoxes boxes{dialogs, PortQuestion{QStringLiteral("bench"), QStringLiteral("bench")}};
    BoardLink board{line.line(), boxes, platform};
};

} // namespace station::bench
