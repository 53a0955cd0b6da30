#!/usr/bin/env python3
"""station-records show on recordings of one and four hours at the line's rate, beside matplotlib.

Writes rt2047 recordings of 60 rows a second (216,000 rows an hour), varying, then for each runs
`station-records show FILE` under a private Xvfb: the time from launch to its window mapped (the
file is read and drawn before the window shows) and the resident memory 2 s after that, peak
(VmHWM) and held (VmRSS). Beside it, the script a user would write with matplotlib (the system's
Python 3 and python3-matplotlib, Tk backend): read the CSV, plot volts against time, show the
window; the same moments. Medians of --runs runs each, interleaved.

    python3 bench/viewerload.py                 # 1 and 4 hours, 5 runs
    python3 bench/viewerload.py --hours 1 --runs 3 --bin OTHER/bin
Not a test: figures go to docs/benchmarks.md.
"""
import argparse
import datetime
import math
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from classprocesses import stop  # noqa: E402
from xdisplay import PrivateDisplay  # noqa: E402

HEADER = "ora locale (ISO 8601),tempo dall'avvio (s),byte letto (0-255),portata (V),lettura (V),display (V)\r\n"

MATPLOTLIB = """
import csv, datetime, sys
import matplotlib
matplotlib.use("TkAgg")
import matplotlib.pyplot as plt
times, volts = [], []
with open(sys.argv[1], newline="") as f:
    rows = csv.reader(f)
    next(rows)
    for row in rows:
        times.append(datetime.datetime.fromisoformat(row[0]))
        volts.append(float(row[4]))
plt.plot(times, volts)
plt.show()
"""


def write_recording(path, hours):
    start = datetime.datetime(2026, 3, 2, 9, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=1)))
    with open(path, "w", newline="") as out:
        out.write(HEADER)
        lines = []
        for row in range(int(hours * 3600 * 60)):
            at = start + datetime.timedelta(milliseconds=row * 1000 // 60)
            byte = max(0, min(254, round(128 + 100 * math.sin(row / 2400.0)) + row % 5 - 2))
            volts = byte * 4 / 255
            lines.append("%s,%.3f,%d,4,%.15g,%.3f\r\n" % (at.isoformat(timespec="milliseconds"), row / 60.0, byte,
                                                        volts, volts))
            if len(lines) == 10000:
                out.write("".join(lines))
                lines = []
        out.write("".join(lines))


def memory(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, value = line.partition(":")
            fields[key] = value
    return int(fields["VmHWM"].split()[0]) / 1024.0, int(fields["VmRSS"].split()[0]) / 1024.0


def run_once(display, command):
    maps = display.map_count()
    launched = time.monotonic()
    process = subprocess.Popen(command, env=display.environment(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        mapped, _ = display.wait_map(maps, timeout=120)
        time.sleep(2)
        peak, held = memory(process.pid)
    finally:
        stop(process)
    return mapped - launched, peak, held


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", type=pathlib.Path, default=HERE.parent / "build" / "bin")
    parser.add_argument("--hours", type=float, nargs="+", default=[1, 4])
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    folder = pathlib.Path(tempfile.mkdtemp(prefix="viewerload-"))
    script = folder / "plot.py"
    script.write_text(MATPLOTLIB)
    display = PrivateDisplay(session_bus=False)
    try:
        print("recording  program  first paint (window mapped)  peak memory  held at 2 s  per row")
        for hours in options.hours:
            path = folder / ("%gh.csv" % hours)
            write_recording(path, hours)
            rows = int(hours * 3600 * 60)
            commands = {"station-records": [str(options.bin / "station-records"), "show", str(path)],
                        "matplotlib": ["/usr/bin/python3", str(script), str(path)]}
            results = {name: [] for name in commands}
            for _ in range(options.runs):
                for name, command in commands.items():
                    results[name].append(run_once(display, command))
            for name, runs in results.items():
                mapped = statistics.median(r[0] for r in runs)
                peak = statistics.median(r[1] for r in runs)
                held = statistics.median(r[2] for r in runs)
                print("%5g h  %-16s  %7.0f ms (%.0f–%.0f)  %7.1f MiB  %7.1f MiB  %5.0f B"
                      % (hours, name, mapped * 1000, min(r[0] for r in runs) * 1000, max(r[0] for r in runs) * 1000,
                         peak, held, peak * 1048576 / rows), flush=True)
    finally:
        display.close()


if __name__ == "__main__":
    main()
