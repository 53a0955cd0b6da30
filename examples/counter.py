#!/usr/bin/env python3
"""A binary counter on the eight LEDs of the digital I/O card (rt2041).

    python3 counter.py [--device PATH | --port 1|2] [--count 256] [--interval 0.25]
"""

import argparse
import time

import station


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--device", help="the serial device of the board")
    parser.add_argument("--port", type=int, choices=(1, 2), default=2, help="port 1 or 2 (default 2)")
    parser.add_argument("--count", type=int, default=256, help="how many values, from 0 (default 256)")
    parser.add_argument("--interval", type=float, default=0.25, help="seconds between values (default 0.25)")
    args = parser.parse_args()

    with station.DigitalIO(args.device or args.port) as leds:
        for value in range(args.count):
            leds.write(value % 256)
            print(f"{value % 256:3d}  {value % 256:08b}", flush=True)
            time.sleep(args.interval)


if __name__ == "__main__":
    main()
