#!/usr/bin/python3
"""The class under its full load: one real mosquitto, the teacher's window (station-class) and N
stations, each a station-board paced at the line rate and an rt2047 against it, all on Qt's
offscreen platform. Each rt2047 starts its measurement as a user would (libstation-measuring-start,
preloaded) and writes every pass to its own --record.

A run is two phases of the same length: the stations publishing (--publish, --station sNN) and the
same stations without publishing. Said at the end: the readings lost (gaps in seq at a subscriber of
the bench, and the teacher's record folder against each station's own record), the time from a
reading's stamp to its arrival (at the bench's subscriber, mosquitto_sub, and as a row in the
teacher's record folder), the teacher's CPU per message, and each station's CPU per pass with and
without publishing.
"""
import argparse
import json
import os
import pathlib
import pwd
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime

from rowwatch import RowWatch
from xdisplay import task_cpu_seconds

HERE = pathlib.Path(__file__).resolve().parent
PHASES = ("publishing", "silent")
TICKS = os.sysconf("SC_CLK_TCK")


def stat_cpu_seconds(pid):
    """utime + stime of the whole process, /proc/PID/stat (clock ticks)."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def thread_cpu_seconds(pid):
    """The scheduler's time of every thread of a process and of its first thread (the program's
    own, with its window), read together."""
    total = first = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                spent = int(stat.read().split()[0])
            total += spent
            first += spent if int(task) == pid else 0
    except FileNotFoundError:
        pass
    return total / 1e9, first / 1e9


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def stamp_seconds(text):
    return datetime.fromisoformat(text).timestamp()


def data_rows(path):
    try:
        with open(path) as record:
            return record.read().splitlines()[1:]
    except FileNotFoundError:
        return []


def wait_for(done, timeout, what):
    end = time.monotonic() + timeout
    while not done():
        if time.monotonic() > end:
            raise RuntimeError("timed out waiting for " + what)
        time.sleep(0.05)


def stop(process, timeout=10):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Broker:
    """mosquitto of this run only, on a free port of 127.0.0.1."""

    def __init__(self, folder):
        self.port = free_port()
        self.url = "mqtt://127.0.0.1:%d" % self.port
        config = folder / "mosquitto.conf"
        # Run by root, mosquitto would change to its own user, who may not write this folder.
        config.write_text("user %s\nlistener %d 127.0.0.1\nallow_anonymous true\npersistence false\n"
                          "max_queued_messages 100000\nlog_dest file %s\n" % (pwd.getpwuid(os.geteuid()).pw_name, self.port, folder / "mosquitto.log"))
        self.process = subprocess.Popen(["mosquitto", "-c", str(config)])

        def listening():
            with socket.socket() as probe:
                return probe.connect_ex(("127.0.0.1", self.port)) == 0

        wait_for(listening, 10, "the broker")


class Station:
    """A paced station-board and an rt2047 on it, recording every pass, publishing or not."""

    def __init__(self, bin_dir, folder, number, url, environment):
        program_environment = dict(environment, STATION_START_ITEM="atrange",
                                   LD_PRELOAD=str(bin_dir / "libstation-measuring-start.so"))
        self.name = "s%02d" % number
        self.link = folder / ("com-" + self.name)
        self.record = folder / (self.name + ".csv")
        self.board_output = open(folder / (self.name + "-board.txt"), "w")
        self.board = subprocess.Popen([str(bin_dir / "station-board"), "--card", "rt2047", "--pace",
                                       "--link", str(self.link)],
                                      stdin=subprocess.PIPE, stdout=self.board_output, stderr=subprocess.STDOUT)
        wait_for(self.link.exists, 10, "the board of " + self.name)
        publish = ["--publish", url, "--station", self.name] if url else []
        self.log = folder / (self.name + "-rt2047.txt")
        with open(self.log, "w") as log:
            self.program = subprocess.Popen([str(bin_dir / "rt2047"), "--record", str(self.record), *publish],
                                            env=dict(program_environment, STATION_COM2=str(self.link)),
                                            stdout=log, stderr=subprocess.STDOUT)

    def passes(self):
        return len(data_rows(self.record))

    def summary(self):
        return [line for line in self.log.read_text().splitlines() if "messages sent" in line]

    def close(self):
        stop(self.program)
        self.board.stdin.close()
        stop(self.board)
        self.board_output.close()


class Sample:
    """CPU and passes of every station, and the teacher's CPU, at one moment."""

    def __init__(self, stations, teacher):
        self.when = time.time()
        self.program_cpu, self.main_cpu = zip(*(thread_cpu_seconds(s.program.pid) for s in stations))
        self.board_cpu = [task_cpu_seconds(s.board.pid) for s in stations]
        self.passes = [s.passes() for s in stations]
        self.teacher = (stat_cpu_seconds(teacher.pid), task_cpu_seconds(teacher.pid)) if teacher else (0, 0)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))] if ordered else float("nan")


def subscriber_readings(path):
    """(arrival, station, seq, stamp) of every reading mosquitto_sub printed."""
    readings = []
    with open(path) as lines:
        for line in lines:
            arrival, topic, payload = line.rstrip("\n").split(" ", 2)
            message = json.loads(payload)
            readings.append((float(arrival), topic.split("/")[1], message["seq"], stamp_seconds(message["time"])))
    return readings


def gaps(numbers):
    """seq numbers missing between 1 and the highest seen."""
    seen = set(numbers)
    return max(seen) - len(seen) if seen else 0


def run_phase(options, phase, folder, environment):
    folder.mkdir()
    broker = teacher = subscriber = watch = None
    stations = []
    figures = {}
    try:
        url = None
        if phase == "publishing":
            broker = Broker(folder)
            url = broker.url
            records = folder / "class"
            records.mkdir()
            watch = RowWatch(str(records))
            teacher = subprocess.Popen([str(options.bin / "station-class"), "--broker", url, "--record-dir",
                                        str(records)], env=environment,
                                       stdout=subprocess.DEVNULL, stderr=open(folder / "station-class.txt", "w"))
            subscriber = subprocess.Popen(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(broker.port), "-q", "1",
                                           "-t", "station/+/rt2047/reading", "-F", "%U %t %p"],
                                          stdout=open(folder / "subscriber.txt", "w"))
            log = folder / "mosquitto.log"
            wait_for(lambda: log.read_text().count("New client connected") >= 2, 10, "the teacher and the subscriber")
        for number in range(1, options.stations + 1):
            stations.append(Station(options.bin, folder, number, url, environment))
        wait_for(lambda: all(s.passes() > 0 for s in stations), 30, "every station's first pass")
        time.sleep(options.warm_up)
        load = os.getloadavg()[0]
        before = Sample(stations, teacher)
        time.sleep(options.seconds)
        after = Sample(stations, teacher)
        figures["load"] = (load, os.getloadavg()[0])
        passes = [b - a for a, b in zip(before.passes, after.passes)]
        program_cpu = [b - a for a, b in zip(before.program_cpu, after.program_cpu)]
        main_cpu = [b - a for a, b in zip(before.main_cpu, after.main_cpu)]
        board_cpu = [b - a for a, b in zip(before.board_cpu, after.board_cpu)]
        wall = after.when - before.when
        figures["passes"] = sum(passes)
        figures["rate"] = sum(passes) / wall / len(stations)
        figures["cpu_per_pass"] = sum(program_cpu) / sum(passes)
        figures["cpu_per_pass_median"] = statistics.median(c / p for c, p in zip(program_cpu, passes))
        figures["main_cpu_per_pass"] = sum(main_cpu) / sum(passes)
        figures["board_cpu_per_pass"] = sum(board_cpu) / sum(passes)
        for station in stations:
            stop(station.program)
        figures["summaries"] = sum((s.summary() for s in stations), [])
        if phase == "publishing":
            sent = {s.name: s.passes() for s in stations}
            heard = lambda: subscriber_readings(folder / "subscriber.txt")
            # What the stations sent on their way out is given a few seconds to arrive.
            end = time.monotonic() + 10
            while time.monotonic() < end and len(heard()) < sum(sent.values()):
                time.sleep(0.2)
            readings = heard()
            # The teacher's window may be behind the subscriber: its record is waited for as long.
            written = lambda: sum(len(rows) for rows in list(watch.rows.values()))
            end = time.monotonic() + options.catch_up
            while time.monotonic() < end and written() < sum(sent.values()):
                time.sleep(0.2)
            figures["teacher_behind"] = sum(sent.values()) - written()
            by_station = {}
            for _, name, seq, _ in readings:
                by_station.setdefault(name, []).append(seq)
            figures["sent"] = sum(sent.values())
            figures["heard"] = len(readings)
            figures["gaps"] = sum(gaps(numbers) for numbers in by_station.values())
            figures["missing_at_end"] = sum(sent[name] - max(by_station.get(name, [0])) for name in sent)
            window = [r for r in readings if before.when <= r[3] <= after.when]
            latency = [(arrival - stamp) * 1e3 for arrival, _, _, stamp in window]
            figures["latency"] = (statistics.median(latency), percentile(latency, 0.99), max(latency))
            messages = len(window)
            figures["teacher_stat"] = (after.teacher[0] - before.teacher[0]) / messages
            figures["teacher_sched"] = (after.teacher[1] - before.teacher[1]) / messages
            figures["teacher_core"] = (after.teacher[1] - before.teacher[1]) / wall
            figures["messages"] = messages
            watch_rows = {name.split("-")[0]: rows for name, rows in watch.rows.items()}
            lost = 0
            row_latency = []
            for station in stations:
                kept = [row for _, row in watch_rows.get(station.name, [])]
                own = data_rows(station.record)
                lost += len(set(own) - set(kept))
                row_latency += [(written - stamp_seconds(row.split(",")[0])) * 1e3
                                for written, row in watch_rows.get(station.name, [])
                                if before.when <= stamp_seconds(row.split(",")[0]) <= after.when]
            figures["record_lost"] = lost
            figures["row_latency"] = (statistics.median(row_latency), percentile(row_latency, 0.99), max(row_latency))
        return figures
    finally:
        for station in stations:
            station.close()
        for process in (teacher, subscriber):
            if process:
                stop(process)
        if watch:
            watch.close()
        if broker:
            stop(broker.process)


def spread(values, digits, scale=1.0):
    values = [v * scale for v in values]
    text = "%.*f" % (digits, statistics.median(values))
    if len(values) > 1:
        text += " (%.*f–%.*f)" % (digits, min(values), digits, max(values))
    return text


def print_table(results, options):
    publishing, silent = results["publishing"], results["silent"]
    print("%d stations (station-board --pace, rt2047 offscreen), %g s measured after %g s, %d run(s), "
          "nproc %d; medians (spread)" % (options.stations, options.seconds, options.warm_up, options.runs,
                                          os.cpu_count()))
    print()
    print("| figure | publishing | not publishing |")
    print("|---|---|---|")
    ratio = [p["cpu_per_pass"] / s["cpu_per_pass"] for p, s in zip(publishing, silent)]
    rows = [
        ("rt2047 CPU per pass, all stations", spread([p["cpu_per_pass"] for p in publishing], 1, 1e6) + " µs",
         spread([s["cpu_per_pass"] for s in silent], 1, 1e6) + " µs"),
        ("rt2047 CPU per pass, median station", spread([p["cpu_per_pass_median"] for p in publishing], 1, 1e6) + " µs",
         spread([s["cpu_per_pass_median"] for s in silent], 1, 1e6) + " µs"),
        ("of it in the program's thread / the others (the broker's)",
         spread([p["main_cpu_per_pass"] for p in publishing], 1, 1e6) + " / "
         + spread([p["cpu_per_pass"] - p["main_cpu_per_pass"] for p in publishing], 1, 1e6) + " µs",
         spread([s["main_cpu_per_pass"] for s in silent], 1, 1e6) + " / "
         + spread([s["cpu_per_pass"] - s["main_cpu_per_pass"] for s in silent], 1, 1e6) + " µs"),
        ("publishing ÷ not publishing, per pass", spread(ratio, 3), ""),
        ("passes a second, each station", spread([p["rate"] for p in publishing], 2),
         spread([s["rate"] for s in silent], 2)),
        ("station-board CPU per pass", spread([p["board_cpu_per_pass"] for p in publishing], 1, 1e6) + " µs",
         spread([s["board_cpu_per_pass"] for s in silent], 1, 1e6) + " µs"),
        ("readings sent / heard by the bench's subscriber",
         " / ".join("%d/%d" % (p["sent"], p["heard"]) for p in publishing), ""),
        ("lost: gaps in seq at the subscriber, missing after the last", 
         " / ".join("%d, %d" % (p["gaps"], p["missing_at_end"]) for p in publishing), ""),
        ("lost: station's record rows not in the teacher's record folder",
         " / ".join(str(p["record_lost"]) for p in publishing), ""),
        ("rows the teacher had not written when the bench stopped waiting",
         " / ".join(str(p["teacher_behind"]) for p in publishing), ""),
        ("stamp to the subscriber, median / p99 / max",
         " / ".join(spread([p["latency"][i] for p in publishing], 1) for i in range(3)) + " ms", ""),
        ("stamp to the row in the teacher's record folder, median / p99 / max",
         " / ".join(spread([p["row_latency"][i] for p in publishing], 1) for i in range(3)) + " ms", ""),
        ("teacher's window CPU per message (/proc/PID/stat)", spread([p["teacher_stat"] for p in publishing], 1, 1e6)
         + " µs", ""),
        ("teacher's window CPU per message (schedstat), and of a core",
         spread([p["teacher_sched"] for p in publishing], 1, 1e6) + " µs, "
         + spread([p["teacher_core"] for p in publishing], 3), ""),
        ("load average at start / end of the measured time",
         " / ".join("%.1f–%.1f" % p["load"] for p in publishing), " / ".join("%.1f–%.1f" % s["load"] for s in silent)),
    ]
    for row in rows:
        print("| %s | %s | %s |" % row)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", type=pathlib.Path, default=HERE.parent / "build" / "bin",
                        help="the folder of station-board, rt2047, station-class and the start module")
    parser.add_argument("--stations", type=int, default=30, help="stations (default 30)")
    parser.add_argument("--seconds", type=float, default=20.0, help="measured time of each phase (default 20)")
    parser.add_argument("--warm-up", type=float, default=3.0, help="seconds after every station's first pass")
    parser.add_argument("--catch-up", type=float, default=60.0,
                        help="seconds the teacher's record may take to catch up after the stations end (default 60)")
    parser.add_argument("--runs", type=int, default=1, help="runs of both phases, their order alternating")
    parser.add_argument("--keep", type=pathlib.Path, help="keep the records and logs in this new folder")
    options = parser.parse_args()
    work = options.keep or pathlib.Path(tempfile.mkdtemp(prefix="station-classload-"))
    work.mkdir(parents=True, exist_ok=True)
    runtime = work / "runtime"
    runtime.mkdir(mode=0o700)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=str(runtime))
    for variable in ("STATION_MQTT", "STATION_NAME", "STATION_RECORD", "STATION_TRACE", "STATION_CHART"):
        environment.pop(variable, None)
    results = {phase: [] for phase in PHASES}
    try:
        for run in range(options.runs):
            for phase in PHASES if run % 2 == 0 else reversed(PHASES):
                figures = run_phase(options, phase, work / ("run%d-%s" % (run + 1, phase)), environment)
                results[phase].append(figures)
                print("run %d %s: %s" % (run + 1, phase, {k: v for k, v in figures.items() if k != "summaries"}),
                      file=sys.stderr, flush=True)
        print_table(results, options)
    finally:
        if not options.keep:
            subprocess.run(["rm", "-rf", str(work)])


if __name__ == "__main__":
    main()
