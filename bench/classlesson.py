#!/usr/bin/env python3
"""A lesson's worth of varying readings in the teacher's window: does its cost stay flat?

Starts a mosquitto of its own on 127.0.0.1, station-class on it (offscreen, with a record folder),
mosquitto_sub -q 1 on the same readings (the peer: what the class's messages cost a plain
subscriber that prints them), and station_class_feed: 30 stations publishing a voltmeter's readings
at 58 passes a second, varying (a slow wave, the converter's steps, some noise). Every minute it
says the messages of that minute, the CPU each of the two paid a message in it (the scheduler's
nanoseconds of every thread), their ratio and the teacher's resident memory.

    python3 bench/classlesson.py                   # 10 minutes, about 11 with the start
    python3 bench/classlesson.py --minutes 60
    python3 bench/classlesson.py --steady          # every reading the same
    python3 bench/classlesson.py --bin OTHER/bin   # the programs of another build
Not a test: figures go to docs/benchmarks.md.
"""
import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from classprocesses import free_port, stop, wait_for  # noqa: E402
from xdisplay import task_cpu_seconds  # noqa: E402


def resident_mib(pid):
    with open("/proc/%d/status" % pid) as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:")) / 1024.0


class LineCount:
    """The lines a growing file has, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.lines = 0

    def now(self):
        with open(self.path, "rb") as text:
            text.seek(self.offset)
            block = text.read()
        self.offset += len(block)
        self.lines += block.count(b"\n")
        return self.lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", type=pathlib.Path, default=HERE.parent / "build" / "bin")
    parser.add_argument("--feed-bin", type=pathlib.Path, default=HERE.parent / "build" / "bin",
                        help="where station_class_feed is (default: this tree's build)")
    parser.add_argument("--minutes", type=int, default=10)
    parser.add_argument("--stations", type=int, default=30)
    parser.add_argument("--rate", type=int, default=58)
    parser.add_argument("--steady", action="store_true", help="every reading the same")
    options = parser.parse_args()

    folder = pathlib.Path(tempfile.mkdtemp(prefix="classlesson-"))
    port = free_port()
    url = "mqtt://127.0.0.1:%d" % port
    config = folder / "mosquitto.conf"
    config.write_text("user %s\nlistener %d 127.0.0.1\nallow_anonymous true\npersistence false\n"
                      "max_queued_messages 100000\n" % (os.environ.get("USER", "root"), port))
    # A settings folder of its own: the teacher's window keeps its client's id in the user's.
    (folder / "config").mkdir()
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=str(folder / "config"))
    processes = []
    try:
        broker = subprocess.Popen(["mosquitto", "-c", str(config)], stderr=subprocess.DEVNULL)
        processes.append(broker)
        import socket

        def listening():
            with socket.socket() as probe:
                return probe.connect_ex(("127.0.0.1", port)) == 0

        wait_for(listening, 10, "the broker")
        (folder / "class").mkdir()
        teacher = subprocess.Popen([str(options.bin / "station-class"), "--broker", url,
                                    "--record-dir", str(folder / "class")],
                                   env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(teacher)
        subscribed = folder / "subscriber.txt"
        with open(subscribed, "w") as output:
            subscriber = subprocess.Popen(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(port), "-q", "1",
                                           "-t", "station/+/rt2047/reading"], stdout=output)
        processes.append(subscriber)
        time.sleep(2)
        feed = subprocess.Popen([str(options.feed_bin / "station_class_feed"), "--broker", url,
                                 "--stations", str(options.stations), "--rate", str(options.rate),
                                 "--seconds", str(options.minutes * 60 + 15)]
                                + (["--steady"] if options.steady else []),
                                stdout=subprocess.DEVNULL)
        processes.append(feed)
        lines = LineCount(subscribed)
        wait_for(lambda: lines.now() > 0, 20, "the first reading")
        time.sleep(5)
        print("minute  messages  teacher µs/msg  mosquitto_sub µs/msg  ratio  teacher RSS")
        before = (lines.now(), task_cpu_seconds(teacher.pid), task_cpu_seconds(subscriber.pid))
        rows = []
        for minute in range(1, options.minutes + 1):
            time.sleep(60)
            now = (lines.now(), task_cpu_seconds(teacher.pid), task_cpu_seconds(subscriber.pid))
            messages = now[0] - before[0]
            teacher_us = (now[1] - before[1]) / messages * 1e6
            subscriber_us = (now[2] - before[2]) / messages * 1e6
            rows.append((minute, messages, teacher_us, subscriber_us, resident_mib(teacher.pid)))
            print("%6d  %8d  %14.1f  %20.1f  %5.2f  %7.1f MiB"
                  % (minute, messages, teacher_us, subscriber_us, teacher_us / subscriber_us, rows[-1][4]), flush=True)
            before = now
        first, last = rows[0], rows[-1]
        print("last minute ÷ first: teacher %.2f, mosquitto_sub %.2f" % (last[2] / first[2], last[3] / first[3]))
    finally:
        for process in reversed(processes):
            stop(process)


if __name__ == "__main__":
    main()
