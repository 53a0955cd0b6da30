#!/usr/bin/env python3
"""An hour's temperature log to CSV: the thermometer card (rt2045) read every ten seconds, in the columns
of rt2045's --record, so that station-records and its viewer take the file.

    python3 temperaturelog.py [--device PATH | --port 1|2] [--every 10] [--count 360] [--samples 1] [--out FILE]
"""

import argparse
import csv
import sys
import time

import station


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--device", help="the serial device of the board")
    parser.add_argument("--port", type=int, choices=(1, 2), default=2, help="port 1 or 2 (default 2)")
    parser.add_argument("--every", type=float, default=10, help="seconds from one reading to the next (default 10)")
    parser.add_argument("--count", type=int, default=360, help="how many readings (default 360: an hour)")
    parser.add_argument("--samples", type=int, default=1, help="readings averaged into each line (default 1)")
    parser.add_argument("--out", help="the CSV file (default: standard output)")
    args = parser.parse_args()

    out = open(args.out, "w", newline="") if args.out else sys.stdout
    with station.Thermometer(args.device or args.port) as thermometer:
        log = csv.writer(out)
        log.writerow(station.record_columns("rt2045"))
        start = time.monotonic()
        for taken in range(args.count):
            # Each reading at its own moment from the start, so that the log does not drift.
            time.sleep(max(0.0, start + taken * args.every - time.monotonic()))
            reading = thermometer.read(samples=args.samples)
            log.writerow(reading.record_row(time.monotonic() - start))
            out.flush()
    if out is not sys.stdout:
        out.close()


if __name__ == "__main__":
    main()
