#!/usr/bin/env python3
"""The examples, each run by `./station example` on its virtual boards (unpaced, from the build).

Arguments: the station script, the build folder.
"""

import csv
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT, BUILD = sys.argv[1:3]
WAIT = 60.0


def example(name, *arguments):
    env = dict(os.environ, STATION_BUILD_DIR=BUILD)
    return subprocess.run([SCRIPT, "example", "--no-build", "--fast", name, *arguments], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=WAIT, env=env)


class ExamplesTest(unittest.TestCase):
    def test_counter_counts_on_the_leds(self):
        run = example("counter", "--count", "4", "--interval", "0.05")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), ["  0  00000000", "  1  00000001", "  2  00000010", "  3  00000011"])
        self.assertIn("rt2041: LED bit 0-7: 1 1 0 0 0 0 0 0  (3)", run.stderr)

    def test_temperature_log_writes_csv(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "log.csv")
            run = example("temperaturelog", "--every", "0.1", "--count", "3", "--out", out)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(out, newline="") as f:
                rows = list(csv.reader(f))
            # A recording station-records takes, as it takes rt2045's own.
            converted = subprocess.run([os.path.join(BUILD, "bin", "station-records"), "xlsx", out],
                                       capture_output=True, text=True, timeout=WAIT)
            self.assertEqual(converted.returncode, 0, converted.stderr)
            self.assertTrue(os.path.getsize(os.path.join(folder, "log.xlsx")) > 0)
        self.assertEqual(rows[0][:3], ["ora locale (ISO 8601)", "tempo dall'avvio del modo (s)", "modo"])
        self.assertEqual(len(rows), 4)
        seconds = 0.0
        for row in rows[1:]:
            self.assertEqual(len(row), len(rows[0]))
            self.assertIn("T", row[0])
            self.assertGreaterEqual(float(row[1]), seconds)
            seconds = float(row[1])
            mode, byte, sample, celsius = row[2:6]
            self.assertEqual(mode, "termometro")
            self.assertEqual(int(sample), int(byte) - 128)
            self.assertEqual(float(celsius), int(sample) / 2)

    def test_sweep_reads_back_each_step_within_a_byte(self):
        run = example("sweep", "--step", "2.5", "--settle", "0.2")
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.splitlines()
        self.assertEqual(lines[0].split(), ["set", "V", "read", "V", "range", "V"])
        steps = [tuple(float(field) for field in row.split()) for row in lines[1:]]
        self.assertEqual([step[0] for step in steps], [n * 2.5 for n in range(11)])
        for set_v, read_v, range_v in steps:
            self.assertAlmostEqual(read_v, set_v, delta=range_v / 255)
            self.assertEqual(range_v, next(r for r in (1, 10, 100) if set_v < r * 250 / 255))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
