#!/usr/bin/env python3
"""A power supply sweep read back by the voltmeter: the power supply card (rt2049) on one port sets
0 to 25 V, the voltmeter card (rt2047) on the other reads each step.

    python3 sweep.py [--supply 1|PATH] [--meter 2|PATH] [--step 0.5] [--settle 0.2]
"""

import argparse
import time

import station


def line(text):
    """A port number 1 or 2, or a device path."""
    return int(text) if text in ("1", "2") else text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--supply", type=line, default=1, help="the power supply's port or device (default 1)")
    parser.add_argument("--meter", type=line, default=2, help="the voltmeter's port or device (default 2)")
    parser.add_argument("--step", type=float, default=0.5, help="volts from one step to the next (default 0.5)")
    parser.add_argument("--settle", type=float, default=0.2, help="seconds the output settles (default 0.2)")
    args = parser.parse_args()

    with station.PowerSupply(args.supply) as supply, station.Voltmeter(args.meter) as meter:
        print("   set V     read V   range V")
        tenths = 0
        while tenths <= 250:
            supply.set(tenths / 10)
            time.sleep(args.settle)
            reading = meter.read()
            print(f"{tenths / 10:8.1f}  {reading.volts:9.3f}  {reading.range_v:8g}", flush=True)
            tenths += round(args.step * 10)
        supply.set(0)


if __name__ == "__main__":
    main()
