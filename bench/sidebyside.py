#!/usr/bin/python3
"""Side-by-side bench: rt2045 and rt2047 against the plain pyserial script on the same station-board.

Each program runs under a private Xvfb and is driven as a user would drive it (its menu item, Yes to the
port question, "2" typed into the input box); the script speaks the same bytes with the same pauses.
Runs are interleaved, paced and unpaced, several times; the table shows medians and program ÷ script.
Start-up and peak memory are measured against a Qt Widgets hello-world built in the same tree.
"""
import argparse
import os
import pathlib
import signal
import statistics
import subprocess
import sys
import threading
import time

from xdisplay import PrivateDisplay, task_cpu_seconds

HERE = pathlib.Path(__file__).resolve().parent
PROGRAMS = ("rt2045", "rt2047")
# Start-up and peak memory are measured for all five.
STARTED = ("rt2041", "rt2043", "rt2045", "rt2047", "rt2049")
CLIENTS = ("program", "script")
PACINGS = ("paced", "unpaced")
# The menu item that starts the measuring loop: its place in the menu bar, counted from 0.
START_ITEM = {"rt2045": 4, "rt2047": 0}


class Board:
    """station-board with its byte trace, counting the replies it sends: one a pass."""

    def __init__(self, bin_dir, card, pacing):
        arguments = [str(bin_dir / "station-board"), "--card", card, "--trace"]
        if pacing == "paced":
            arguments.append("--pace")
        self.process = subprocess.Popen(arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        first = self.process.stdout.readline().decode()
        if not first.startswith("station-board: "):
            raise RuntimeError("station-board did not start: " + first)
        self.device = first.split(": ", 1)[1].strip()
        self.replies = 0
        threading.Thread(target=self._drain, args=(self.process.stdout, False), daemon=True).start()
        threading.Thread(target=self._drain, args=(self.process.stderr, True), daemon=True).start()

    def _drain(self, stream, counting):
        for line in stream:
            if counting and b" tx " in line:
                self.replies += 1

    def wait_replies(self, count, timeout=20.0):
        end = time.monotonic() + timeout
        while self.replies < count:
            if time.monotonic() > end:
                raise RuntimeError("the board got no reads")
            time.sleep(0.01)

    def close(self):
        self.process.terminate()
        self.process.wait()


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_program(display, bin_dir, program, device):
    """Starts the program and its measuring loop through the menu and the port question."""
    maps = display.map_count()
    process = subprocess.Popen([str(bin_dir / program)], env=dict(display.environment(), STATION_COM2=device),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, window = display.wait_map(maps)
    time.sleep(0.3)
    display.xdotool("windowfocus", "--sync", str(window))
    display.xdotool("key", "alt", *["Right"] * START_ITEM[program], "Return")
    _, question = display.wait_map(maps + 1)
    display.xdotool("windowfocus", "--sync", str(question))
    display.xdotool("key", "Return")
    _, answer = display.wait_map(maps + 2)
    display.xdotool("windowfocus", "--sync", str(answer))
    display.xdotool("key", "ctrl+a")
    display.xdotool("type", "2")
    display.xdotool("key", "Return")
    return process


def start_client(display, bin_dir, program, client, device):
    if client == "program":
        return start_program(display, bin_dir, program, device)
    return subprocess.Popen(["/usr/bin/python3", str(HERE / "plainclient.py"), program, device],
                            stdout=subprocess.DEVNULL)


def strace_calls(pid, seconds):
    """System calls of every thread of a running process over some seconds (strace -c)."""
    tasks = os.listdir("/proc/%d/task" % pid)
    output = "/tmp/station-sidebyside-%d.strace" % os.getpid()
    tracer = subprocess.Popen(["strace", "-c", "-f", "-o", output, *sum((["-p", t] for t in tasks), [])],
                              stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    tracer.send_signal(signal.SIGINT)
    tracer.wait()
    with open(output) as summary:
        totals = [line.split() for line in summary if line.rstrip().endswith(" total")]
    os.unlink(output)
    return int(totals[-1][3]) if totals else 0


def measure(display, bin_dir, program, client, pacing, seconds, tracing):
    board = Board(bin_dir, program, pacing)
    process = start_client(display, bin_dir, program, client, board.device)
    try:
        board.wait_replies(3)
        time.sleep(1.0)
        passes, cpu, xserver, wall = board.replies, task_cpu_seconds(process.pid), display.cpu_seconds(), time.monotonic()
        time.sleep(seconds)
        passes = board.replies - passes
        figures = {"cpu": (task_cpu_seconds(process.pid) - cpu) / passes,
                   "x": (display.cpu_seconds() - xserver) / passes,
                   "rate": passes / (time.monotonic() - wall)}
        if tracing:
            before = board.replies
            calls = strace_calls(process.pid, seconds)
            figures["calls"] = calls / max(1, board.replies - before)
        return figures
    finally:
        stop(process)
        board.close()


# The hello-world that needs its font before its window maps, as every program's captions do.
FITTED_HELLO = "station_hello --fit"


def start_up(display, bin_dir, name):
    """Seconds from launch to the first window mapped, and the peak resident memory (MiB) at 2 s."""
    maps = display.map_count()
    launched = time.monotonic()
    program, *arguments = name.split()
    process = subprocess.Popen([str(bin_dir / program), *arguments], env=display.environment(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped, _ = display.wait_map(maps)
    time.sleep(max(0.0, launched + 2.0 - time.monotonic()))
    with open("/proc/%d/status" % process.pid) as status:
        peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
    stop(process)
    return mapped - launched, peak / 1024.0


def pair(values, unit, scale, digits):
    return " / ".join("%.*f" % (digits, v * scale) for v in values) + unit


def ratio(programs, scripts):
    return " / ".join("%.2f" % (p / s) if s else "–" for p, s in zip(programs, scripts))


def print_table(results, starts, seconds, runs):
    def median(program, client, pacing, figure):
        return statistics.median(r[figure] for r in results[program, client, pacing] if figure in r)

    def row(label, program, figure, unit, scale, digits):
        values = {c: [median(program, c, p, figure) for p in PACINGS] for c in CLIENTS}
        print("| %s | %s | %s | %s |" % (label, pair(values["program"], unit, scale, digits),
                                         pair(values["script"], unit, scale, digits),
                                         ratio(values["program"], values["script"])))

    print("station-board, 2400 baud 8N1; medians of %d interleaved runs of %g s; paced / unpaced" % (runs, seconds))
    print()
    print("| figure | Station | plain script | Station ÷ script |")
    print("|---|---|---|---|")
    for program in PROGRAMS if results[PROGRAMS[0], "program", "paced"] else ():
        row("%s CPU per pass, paced / unpaced" % program, program, "cpu", " µs", 1e6, 1)
        row("%s X server time per pass, paced / unpaced" % program, program, "x", " µs", 1e6, 1)
        row("%s passes a second, paced / unpaced" % program, program, "rate", "", 1, 2)
        if any("calls" in r for r in results[program, "program", "paced"]):
            row("%s system calls per pass, paced / unpaced" % program, program, "calls", "", 1, 1)
    hello = starts["station_hello"]
    for label, index, unit, scale in (("start to window mapped", 0, " ms", 1000), ("peak memory at 2 s", 1, " MiB", 1)):
        figures = [statistics.median(s[index] for s in starts[p]) for p in STARTED]
        base = statistics.median(s[index] for s in hello)
        print("| %s, %s (median of %d) | %s | hello-world %.1f%s | %s |" % (
            label, " / ".join(STARTED), len(hello), pair(figures, unit, scale, 1), base * scale, unit,
            " / ".join("%.2f" % (f / base) for f in figures)))
        fitted = statistics.median(s[index] for s in starts[FITTED_HELLO])
        print("| %s, against a hello-world that lays out its text first | %s | hello-world --fit %.1f%s | %s |" % (
            label, pair(figures, unit, scale, 1), fitted * scale, unit,
            " / ".join("%.2f" % (f / fitted) for f in figures)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", type=pathlib.Path, default=HERE.parent / "build" / "bin",
                        help="the folder of station-board, the programs and station_hello (default: build/bin)")
    parser.add_argument("--runs", type=int, default=3, help="interleaved runs of each case (default 3)")
    parser.add_argument("--seconds", type=float, default=5.0, help="length of each measurement (default 5)")
    parser.add_argument("--starts", type=int, default=5, help="start-ups of each program (default 5)")
    parser.add_argument("--no-strace", action="store_true", help="skip the system call counts")
    parser.add_argument("--start-only", action="store_true", help="only start-up and peak memory")
    parser.add_argument("--no-session-bus", action="store_true",
                        help="give the display no session bus of its own (programs start one through dbus-launch)")
    options = parser.parse_args()
    tracing = not options.no_strace and subprocess.run(["which", "strace"], capture_output=True).returncode == 0

    display = PrivateDisplay(session_bus=not options.no_session_bus)
    try:
        results = {(p, c, pace): [] for p in PROGRAMS for c in CLIENTS for pace in PACINGS}
        for run in range(0 if options.start_only else options.runs):
            for pacing in PACINGS:
                for program in PROGRAMS:
                    for client in CLIENTS:
                        figures = measure(display, options.bin, program, client, pacing, options.seconds,
                                          tracing and run == 0)
                        results[program, client, pacing].append(figures)
                        print("run %d %s %s %s: %s" % (run + 1, pacing, program, client,
                                                       ", ".join("%s %.6g" % kv for kv in figures.items())),
                              file=sys.stderr, flush=True)
        starts = {name: [] for name in (*STARTED, "station_hello", FITTED_HELLO)}
        for _ in range(options.starts):
            for name in starts:
                starts[name].append(start_up(display, options.bin, name))
        print_table(results, starts, options.seconds, options.runs)
    finally:
        display.close()


if __name__ == "__main__":
    main()
