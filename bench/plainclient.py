#!/usr/bin/python3
"""The plain script a user would write instead of rt2045 or rt2047: the same bytes and pauses, with pyserial.

usage: plainclient.py rt2045|rt2047 DEVICE
Runs until it is stopped (SIGTERM or SIGINT). Prints a reading when it changes, as a script would.
"""
import signal
import sys
import time

import serial

BLOCK = 24


def open_line(device):
    line = serial.Serial(device, 2400, bytesize=8, parity="N", stopbits=1, timeout=None)
    line.reset_input_buffer()
    return line


def read_reply(line):
    reply = line.read(1)
    waiting = line.in_waiting
    if waiting:
        line.read(waiting)
    return reply[0]


def number_text(value):
    return ("%.15g" % value).replace("e+", "E+")


def display_text(volts):
    text = "%.15g" % volts
    if text.startswith("0."):
        text = text[1:]
    text = " " + text
    point = text.find(".")
    return text if point < 0 else text[:point + 4]


def thermometer(line):
    """Thermometer mode: DIR_A 0, then READ_A, the column's 0.9 ms and the pass's 60 ms, without end."""
    line.write(bytes([0, 0]))
    samples = [0] * BLOCK
    count = 0
    average = 0.0
    shown = None
    while True:
        line.write(bytes([2]))
        sample = read_reply(line) - 128
        samples[count] = sample
        count += 1
        if count == BLOCK:
            average = sum(samples) / BLOCK
            count = 0
        celsius = average / 2
        texts = (number_text(sample), format(sample & 0xFF, "08b")[::-1],
                 number_text(celsius), number_text(celsius * 1.8 + 32), number_text(celsius + 273))
        if texts != shown:
            print(" ".join(texts), flush=True)
            shown = texts
        time.sleep(0.0009)
        time.sleep(0.06)


def voltmeter(line):
    """Voltmeter on the 1 volt range: range code 7 and its 60 ms, then DIR_A 0, READ_A without end."""
    line.write(bytes([1, 255, 5, 7]))
    time.sleep(0.06)
    raw = [0] * BLOCK
    volts = [0.0] * BLOCK
    raw_count = volt_count = 0
    raw_level = 0
    average = 0.0
    shown = None
    while True:
        line.write(bytes([0, 0, 2]))
        byte = read_reply(line)
        raw[raw_count] = byte
        raw_count += 1
        if raw_count == BLOCK:
            raw_level = sum(raw) // BLOCK
            raw_count = 0
        volts[volt_count] = raw_level / 255
        volt_count += 1
        if volt_count == BLOCK:
            average = sum(volts) / BLOCK
            volt_count = 0
        if average < 0.01:
            average = 0.0
        texts = (str(raw_level), format(raw_level, "08b"), display_text(average))
        if texts != shown:
            print(" ".join(texts), flush=True)
            shown = texts


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("rt2045", "rt2047"):
        sys.exit(__doc__)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    line = open_line(sys.argv[2])
    try:
        (thermometer if sys.argv[1] == "rt2045" else voltmeter)(line)
    except KeyboardInterrupt:
        pass
    finally:
        line.close()


if __name__ == "__main__":
    main()
