// Heap allocations of one rt2047 measuring pass: the real window, line and event loop against an
// unpaced station-board, with every malloc, calloc and realloc of the process counted.
#include "benchboard.h"
#include "benchlink.h"

#include "protocol.h"
#include "rt2047window.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>

extern "C" {
// glibc's own allocator entry points. The replacements below forward to them, because calling
// malloc from inside malloc would recurse without end.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
}

namespace {

// Constant-initialised, so it is ready for allocations made before main, while libraries and other
// statics are still being set up.
std::atomic<long> allocations{0};

} // namespace

extern "C" {
// Defined in the program itself, so calls from shared libraries such as Qt land here too. free
// needs no counterpart, since the blocks still come from glibc's allocator. Relaxed order is
// enough for a plain tally.
void *malloc(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(size_t count, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// One call counts once, whether the block grows in place, moves or is new.
void *realloc(void *pointer, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

namespace station::bench {
namespace {

constexpr int WarmPasses = 100;
constexpr int CountedPasses = 2400;

// Thrown by output() to unwind out of clickAtrange() and caught in run(). It carries nothing, as
// the result stays in the line.
struct Done
{
};

// The real line, with the passes counted by their READ_A: counting starts after the warm passes
// and the run ends after the counted ones.
class CountingLine final : public SerialLine
{
public:
    void setCommPort(int number) override { m_real.setCommPort(number); }
    void setSettings(const QString &settings) override { m_real.setSettings(settings); }
    int inBufferCount() const override { return m_real.inBufferCount(); }
    void discardInput() override { m_real.discardInput(); }
    void setInputLen(int length) override { m_real.setInputLen(length); }
    bool isOpen() const override { return m_real.isOpen(); }
    bool setPortOpen(bool open) override { return m_real.setPortOpen(open); }
    QByteArray input() override { return m_real.input(); }
    bool waitForInput(std::chrono::milliseconds timeout) override { return m_real.waitForInput(timeout); }
    // The cast matters where char is signed: a command byte of 128 or more would otherwise compare
    // as negative and never match.
    bool output(const QByteArray &bytes) override
    {
        // The pass's read leaves last in its write, after the direction.
        if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) == wire::byteOf(wire::Command::READ_A)) {
            // With 100 warm passes, the 101st READ_A stores the starting total and the 2501st
            // takes the difference, so exactly 2400 intervals from one READ_A to the next are
            // counted.
            if (m_passes == WarmPasses)
                m_counted = allocations.load();
            if (m_passes == WarmPasses + CountedPasses) {
                // Taken before the throw, because creating the exception allocates as well.
                m_counted = allocations.load() - m_counted;
                throw Done{};
            }
            ++m_passes;
        }
        return m_real.output(bytes);
    }
    QString deviceName() const override { return m_real.deviceName(); }
    LineFault fault() const override { return m_real.fault(); }
    void setFailureHandler(std::function<void(LineFault)> handler) override
    {
        m_real.setFailureHandler(std::move(handler));
    }

    long counted() const { return m_counted; }

private:
    QtSerialLine m_real;
    int m_passes = 0;
    // The starting total while counting runs, the difference once Done is thrown.
    long m_counted = 0;
};

int run(int argc, char **argv)
{
    QApplication application(argc, argv);
    BenchBoard board({QStringLiteral("--card"), QStringLiteral("rt2047")});
    if (board.slavePath().isEmpty()) {
        std::fprintf(stderr, "station_alloc_bench: station-board did not start\n");
        return 1;
    }
    pointPortAt(board.slavePath());
    // Declared before the window, so that all three outlive it, also when Done unwinds.
    CountingLine line;
    BenchDialogs dialogs;
    QtPlatform platform;
    Rt2047Window window(Seams{line, dialogs, platform});
    window.show();
    application.processEvents();
    try {
        window.panel().clickAtrange();
    } catch (const Done &) {
    }
    std::printf("rt2047 heap allocations per pass, unpaced: %.2f (%d passes)\n",
                double(line.counted()) / CountedPasses, CountedPasses);
    return 0;
}

} // namespace
} // namespace station::bench

int main(int argc, char **argv)
{
    return station::bench::run(argc, argv);
}
