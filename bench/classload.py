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
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime

from classprocesses import Classroom, Station, data_rows, wait_for
from xdisplay import task_cpu_seconds, task_cpu_split

HERE = pathlib.Path(__file__).resolve().parent
PHASES = ("publishing", "silent")
TICKS = os.sysconf("SC_CLK_TCK")


def stat_cpu_seconds(pid):
    """utime + stime of the whole process, /proc/PID/stat (clock ticks)."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def stamp_seconds(text):
    return datetime.fromisoformat(text).timestamp()


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))] if ordered else float("nan")


def summary(values):
    return (statistics.median(values), percentile(values, 0.99), max(values)) if values else (float("nan"),) * 3


class Sample:
    """CPU and passes of every station, and the teacher's CPU, at one moment."""

    def __init__(self, stations, teacher):
        self.when = time.time()
        self.program_cpu, self.main_cpu = zip(*(task_cpu_split(s.program.pid) for s in stations))
        self.board_cpu = [task_cpu_seconds(s.board.pid) for s in stations]
        self.passes = [s.passes() for s in stations]
        self.teacher = (stat_cpu_seconds(teacher.pid), task_cpu_seconds(teacher.pid)) if teacher else (0, 0)


def station_figures(before, after, stations):
    """CPU per pass of the programs (all threads and the first apart) and of the boards."""
    passes = sum(after.passes) - sum(before.passes)
    wall = after.when - before.when
    per_pass = lambda values_before, values_after: (sum(values_after) - sum(values_before)) / passes
    return {
        "passes": passes,
        "rate": passes / wall / stations,
        "cpu_per_pass": per_pass(before.program_cpu, after.program_cpu),
        "cpu_per_pass_median": statistics.median(
            (b - a) / (pb - pa) for a, b, pa, pb in zip(before.program_cpu, after.program_cpu, before.passes, after.passes)),
        "main_cpu_per_pass": per_pass(before.main_cpu, after.main_cpu),
        "board_cpu_per_pass": per_pass(before.board_cpu, after.board_cpu),
    }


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


def wait_while(more, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end and more():
        time.sleep(0.2)


def delivery_figures(classroom, stations, before, after, catch_up):
    """Losses and times to arrival at the subscriber and in the teacher's record, the teacher's CPU.
    Called once the programs have ended: what they sent on their way out is waited for."""
    sent = {s.name: s.passes() for s in stations}
    total = sum(sent.values())
    wait_while(lambda: len(subscriber_readings(classroom.subscribed)) < total, 10)
    readings = subscriber_readings(classroom.subscribed)
    # The teacher's window may be behind the subscriber: its record is waited for too.
    wait_while(lambda: sum(len(rows) for rows in classroom.teacher_rows().values()) < total, catch_up)
    teacher_rows = classroom.teacher_rows()
    seqs = {}
    for _, name, seq, _ in readings:
        seqs.setdefault(name, []).append(seq)
    measured = lambda stamp: before.when <= stamp <= after.when
    latency = [(arrival - stamp) * 1e3 for arrival, _, _, stamp in readings if measured(stamp)]
    row_latency = []
    not_kept = 0
    for station in stations:
        rows = teacher_rows.get(station.name, [])
        not_kept += len(set(data_rows(station.record)) - {row for _, row in rows})
        for written, row in rows:
            stamp = stamp_seconds(row.split(",")[0])
            if measured(stamp):
                row_latency.append((written - stamp) * 1e3)
    messages = len(latency)
    return {
        "sent": total,
        "heard": len(readings),
        "gaps": sum(gaps(numbers) for numbers in seqs.values()),
        "missing_at_end": sum(sent[name] - max(seqs.get(name, [0])) for name in sent),
        "record_lost": not_kept,
        "teacher_behind": total - sum(len(rows) for rows in teacher_rows.values()),
        "latency": summary(latency),
        "row_latency": summary(row_latency),
        "messages": messages,
        "teacher_stat": (after.teacher[0] - before.teacher[0]) / messages,
        "teacher_sched": (after.teacher[1] - before.teacher[1]) / messages,
        "teacher_core": (after.teacher[1] - before.teacher[1]) / (after.when - before.when),
    }


def run_phase(options, phase, folder, environment):
    folder.mkdir()
    classroom = None
    stations = []
    try:
        if phase == "publishing":
            classroom = Classroom(options.bin, folder, environment)
        url = classroom.url if classroom else None
        for number in range(1, options.stations + 1):
            stations.append(Station(options.bin, folder, number, url, environment))
        wait_for(lambda: all(s.passes() > 0 for s in stations), 30, "every station's first pass")
        time.sleep(options.warm_up)
        load = os.getloadavg()[0]
        teacher = classroom.teacher if classroom else None
        before = Sample(stations, teacher)
        time.sleep(options.seconds)
        after = Sample(stations, teacher)
        figures = dict(station_figures(before, after, len(stations)), load=(load, os.getloadavg()[0]))
        for station in stations:
            station.end_program()
        if classroom:
            figures.update(delivery_figures(classroom, stations, before, after, options.catch_up))
        return figures
    finally:
        for station in stations:
            station.close()
        if classroom:
            classroom.close()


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
        ("station's record rows not in the teacher's record folder (lost, or not yet written)",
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
    for variable in ("LD_PRELOAD", "STATION_MQTT", "STATION_NAME", "STATION_RECORD", "STATION_TRACE", "STATION_CHART"):
        environment.pop(variable, None)
    results = {phase: [] for phase in PHASES}
    try:
        for run in range(options.runs):
            for phase in PHASES if run % 2 == 0 else reversed(PHASES):
                figures = run_phase(options, phase, work / ("run%d-%s" % (run + 1, phase)), environment)
                results[phase].append(figures)
                print("run %d %s: %s" % (run + 1, phase, figures), file=sys.stderr, flush=True)
        print_table(results, options)
    finally:
        if not options.keep:
            subprocess.run(["rm", "-rf", str(work)])


if __name__ == "__main__":
    main()
