#!/usr/bin/python3
"""The Python module against pyserial: the same voltmeter read on an unpaced station-board.

Each run starts two fresh boards (--card rt2047, unpaced) and, in turn, a fresh interpreter for each
client: the module (station.Voltmeter(device).read(1): DIR_A 0 READ_A and its reply, as rt2047's pass)
and a pyserial script writing the same three bytes and reading the reply as bench/plainclient.py does.
After warm-up reads, each client times every read (perf_counter) and its process's CPU over all of
them (getrusage, every thread), then reports its peak resident memory (VmHWM) and, of what it holds
at the end, the memory that is its own (RssAnon: not the pages of shared libraries and files). The clients take turns
going first; the table shows medians over the runs, the spread of the runs, and module ÷ pyserial.

    python3 bench/modulebench.py                         # 7 runs of 20,000 reads each
    python3 bench/modulebench.py --runs 3 --bin OTHER/bin --module OTHER/python
"""
import argparse
import json
import os
import pathlib
import resource
import statistics
import subprocess
import sys
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
CLIENTS = ("module", "pyserial")


def cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime


def status_mib(field):
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith(field + ":")) / 1024.0


def module_reader(device):
    import station
    meter = station.Voltmeter(device)
    return lambda: meter.read(1).volts


def pyserial_reader(device):
    sys.path.insert(0, str(HERE))
    from plainclient import open_line, read_reply
    line = open_line(device)
    line.write(bytes([1, 255, 5, 7]))  # the 1 V range, as the module's first read(1) sends it
    time.sleep(0.06)
    request = bytes([0, 0, 2])

    def read():
        line.write(request)
        return read_reply(line) / 255
    return read


def client(kind, device, reads, warm):
    read = (module_reader if kind == "module" else pyserial_reader)(device)
    for _ in range(warm):
        read()
    latencies = [0.0] * reads
    clock = time.perf_counter
    cpu, wall = cpu_seconds(), clock()
    for index in range(reads):
        begun = clock()
        read()
        latencies[index] = clock() - begun
    wall, cpu = clock() - wall, cpu_seconds() - cpu
    latencies.sort()
    print(json.dumps({"latency": latencies[reads // 2], "p90": latencies[reads * 9 // 10],
                      "wall": wall / reads, "cpu": cpu / reads, "peak": status_mib("VmHWM"),
                      "private": status_mib("RssAnon")}))


class Board:
    def __init__(self, bin_dir):
        self.process = subprocess.Popen([str(bin_dir / "station-board"), "--card", "rt2047"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        first = self.process.stdout.readline().decode()
        if not first.startswith("station-board: "):
            raise RuntimeError("station-board did not start: " + first)
        self.device = first.split(": ", 1)[1].strip()
        threading.Thread(target=self.process.stdout.read, daemon=True).start()

    def close(self):
        self.process.terminate()
        self.process.wait()


def measure(options, kind):
    board = Board(options.bin)
    try:
        environment = dict(os.environ, PYTHONPATH=str(options.module))
        done = subprocess.run(["/usr/bin/python3", __file__, "--client", kind, board.device, str(options.reads),
                               str(options.warm)], env=environment, capture_output=True, text=True, check=True)
        return json.loads(done.stdout)
    finally:
        board.close()


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--client":
        client(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
        return
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", type=pathlib.Path, default=HERE.parent / "build" / "bin",
                        help="the folder of station-board (default: build/bin)")
    parser.add_argument("--module", type=pathlib.Path, default=HERE.parent / "build" / "python",
                        help="the folder of the module (default: build/python)")
    parser.add_argument("--runs", type=int, default=7, help="interleaved runs (default 7)")
    parser.add_argument("--reads", type=int, default=20000, help="timed reads of each client a run (default 20000)")
    parser.add_argument("--warm", type=int, default=500, help="reads before the timed ones (default 500)")
    options = parser.parse_args()

    results = {kind: [] for kind in CLIENTS}
    for run in range(options.runs):
        for kind in CLIENTS if run % 2 == 0 else reversed(CLIENTS):
            figures = measure(options, kind)
            results[kind].append(figures)
            print("run %d %s: %s" % (run + 1, kind, ", ".join("%s %.6g" % kv for kv in figures.items())),
                  file=sys.stderr, flush=True)

    print("station-board --card rt2047, unpaced; %d interleaved runs of %d reads; medians (spread of the runs)"
          % (options.runs, options.reads))
    print()
    print("| figure | module | pyserial | module ÷ pyserial (spread of the runs' ratios) |")
    print("|---|---|---|---|")
    for figure, label, scale, unit in (("latency", "latency a read, median", 1e6, " µs"),
                                       ("p90", "latency a read, 90th percentile", 1e6, " µs"),
                                       ("wall", "wall time a read, mean", 1e6, " µs"),
                                       ("cpu", "CPU a read", 1e6, " µs"),
                                       ("peak", "peak memory", 1, " MiB"),
                                       ("private", "memory of its own at the end (not shared files)", 1, " MiB")):
        cells = []
        for kind in CLIENTS:
            values = [r[figure] * scale for r in results[kind]]
            cells.append("%.1f%s (%.1f–%.1f)" % (statistics.median(values), unit, min(values), max(values)))
        ratios = [m[figure] / p[figure] for m, p in zip(results["module"], results["pyserial"])]
        print("| %s | %s | %s | %.2f (%.2f–%.2f) |" % (label, cells[0], cells[1], statistics.median(ratios),
                                                       min(ratios), max(ratios)))


if __name__ == "__main__":
    main()
