#!/usr/bin/env python3
"""station-cli against the real board over a pseudo-terminal: the bytes of every command, the
answers, autorange, exit statuses, a silent board, and usage errors that send nothing.

Arguments: station-cli, station-board, the folder of stationboard.py.
"""

import json
import os
import select
import signal
import subprocess
import sys
import time
import unittest

CLI, BOARD, SUPPORT = sys.argv[1:4]
sys.path.insert(0, SUPPORT)
from stationboard import WAIT, Board, BoardCase, SilentLine  # noqa: E402

# Sent after a command, so that the board's trace shows where the command's bytes end.
MARKER_ARGS = ["rt2041", "write", "77"]
MARKER = [0, 255, 4, 77]


def cli(device, *arguments, timeout=WAIT * 3):
    return subprocess.run([CLI, "--device", device, *arguments], capture_output=True, text=True, timeout=timeout)


class CardCase(BoardCase):
    board_program = BOARD

    def sent(self, *arguments):
        """Runs station-cli, then the marker; the run and the bytes it sent."""
        run = cli(self.board.device, *arguments)
        marker = cli(self.board.device, *MARKER_ARGS)
        self.assertEqual(marker.returncode, 0, marker.stderr)
        return run, self.board.received_until(MARKER)


class WritesTest(CardCase):
    card = "rt2043"

    def test_each_write_command_sends_the_programs_bytes(self):
        lamp = [1, 128, 5, 0, 0, 255, 4]
        cases = [
            (["rt2041", "write", "165"], [0, 255, 4, 165]),
            (["rt2041", "write", "0xA5"], [0, 255, 4, 165]),
            (["rt2041", "write", "0"], [0, 255, 4, 0]),
            (["rt2043", "lamps", "200"], lamp + [200]),
            (["rt2043", "digit", "4"], lamp + [100]),
            (["rt2043", "digit", "0", "--point"], lamp + [63 + 128]),
            (["rt2043", "show", "4"], lamp + [2] + lamp + [8] + lamp + [32] + lamp + [128] + lamp + [0]),
            (["rt2043", "show", "3"], [b for v in [1, 2, 4, 8, 128, 64, 32, 16, 8, 4, 2, 1, 0, 0] for b in lamp + [v]]),
            (["rt2045", "relay", "on"], [1, 255, 5, 1]),
            (["rt2045", "relay", "off"], [1, 255, 5, 0]),
            (["rt2049", "set", "12.3"], [0, 255, 4, 123]),
            (["rt2049", "set", "12,3"], [0, 255, 4, 123]),
            (["rt2049", "set", "25.5"], [0, 255, 4, 255]),
            (["rt2049", "set", "0"], [0, 255, 4, 0]),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                run, sent = self.sent(*arguments)
                self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "", ""))
                self.assertEqual(sent, expected)


class UsageTest(CardCase):
    card = "rt2049"

    def test_a_usage_error_sends_nothing(self):
        cases = [
            ["rt2041", "write", "256"],
            ["rt2041", "write", "-1"],
            ["rt2041", "write", "0x100"],
            ["rt2041", "write", "12.5"],
            ["rt2041", "write", "five"],
            ["rt2041", "write"],
            ["rt2041", "write", "1", "2"],
            ["rt2043", "lamps", "300"],
            ["rt2043", "digit", "10"],
            ["rt2043", "show", "0"],
            ["rt2043", "show", "11"],
            ["rt2043", "lamps", "1", "--point"],
            ["rt2045", "relay", "maybe"],
            ["rt2045", "read", "--samples", "0"],
            ["rt2047", "read", "--range", "5"],
            ["rt2049", "set", "25.6"],
            ["rt2049", "set", "12.34"],
            ["rt2049", "set", "1,2.3"],
            ["rt2049", "set", "-0.1"],
            ["rt2049", "set", "nan"],
            ["rt2049", "set", "12.3", "--json"],
            ["rt2041", "read", "--csv"],
            ["rt2047", "read", "--json", "--csv"],
            ["rt2047", "read", "--every", "-1"],
            ["rt2047", "read", "--count", "0"],
            ["rt2047", "read", "--timeout", "0.01"],
            ["rt2047", "read", "--port", "1"],
            ["rt2099", "read"],
            ["rt2041", "blink"],
            ["--bogus", "rt2041", "read"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                run, sent = self.sent(*arguments)
                self.assertEqual(run.returncode, 2, run.stdout)
                self.assertTrue(run.stderr.startswith("station-cli: "), run.stderr)
                self.assertEqual(run.stdout, "")
                self.assertEqual(sent, [])

    def test_the_line_must_be_chosen_once(self):
        for arguments in (["rt2041", "read"], ["--port", "3", "rt2041", "read"],
                          ["--port", "1", "--device", "/dev/null", "rt2041", "read"]):
            with self.subTest(arguments=arguments):
                run = subprocess.run([CLI, *arguments], capture_output=True, text=True, timeout=WAIT)
                self.assertEqual(run.returncode, 2)
                self.assertIn("--port", run.stderr)

    def test_help_lists_every_command(self):
        run = subprocess.run([CLI, "--help"], capture_output=True, text=True, timeout=WAIT)
        self.assertEqual(run.returncode, 0)
        for synopsis in ("rt2041 write VALUE", "rt2041 read", "rt2043 lamps VALUE", "rt2043 digit N [--point]",
                         "rt2043 show N", "rt2045 read [--samples N]", "rt2045 relay on|off", "rt2047 read",
                         "rt2049 set VOLTS", "--every", "--json", "--csv", "--timeout"):
            self.assertIn(synopsis, run.stdout)


class SwitchesTest(CardCase):
    card = "rt2041"

    def test_read_gives_the_switches_and_leaves_the_leds(self):
        self.board.command("switches 165")
        for arguments, expected in ((["rt2041", "read"], "165\n"), (["--json", "rt2041", "read"], None)):
            with self.subTest(arguments=arguments):
                run, sent = self.sent(*arguments)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(sent, [1, 0, 3])
                if expected:
                    self.assertEqual(run.stdout, expected)
                else:
                    reading = json.loads(run.stdout)
                    self.assertEqual(reading["switches"], 165)
                    self.assertIn("T", reading["time"])


class ThermometerTest(CardCase):
    card = "rt2045"

    def test_read_gives_the_mean_in_degrees(self):
        self.board.command("temp 21.5")
        run, sent = self.sent("rt2045", "read")
        self.assertEqual((run.returncode, run.stdout), (0, "21.5 °C\n"), run.stderr)
        self.assertEqual(sent, [0, 0, 2])
        run, sent = self.sent("--json", "rt2045", "read", "--samples", "3")
        self.assertEqual(sent, [0, 0, 2, 2, 2])
        reading = json.loads(run.stdout)
        self.assertEqual((reading["celsius"], reading["byte"], reading["samples"]), (21.5, 171, 3))

    def test_csv_has_the_columns_of_the_programs_record(self):
        self.board.command("temp -3")
        run, _ = self.sent("--csv", "--count", "2", "rt2045", "read")
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.splitlines()
        self.assertEqual(lines[0], "ora locale (ISO 8601),tempo dall'avvio del modo (s),modo,byte letto (0-255),"
                                   "campione (mezzi °C),temperatura (°C),temperatura (°F),temperatura (K),"
                                   "soglia (°C),relè")
        self.assertEqual(len(lines), 3)
        for row in lines[1:3]:
            fields = row.split(",")
            self.assertEqual(fields[2:], ["termometro", "122", "-6", "-3", "26.6", "270", "", ""])


class VoltmeterTest(CardCase):
    card = "rt2047"

    def test_read_chooses_its_range_upwards(self):
        cases = [
            ("0.5", [1, 255, 5, 7, 0, 0, 2], 0.502, 1, 128),
            ("4.2", [1, 255, 5, 7, 0, 0, 2, 1, 255, 5, 11, 0, 0, 2], 4.196, 10, 107),
            ("420", [b for code in (7, 11, 13, 14) for b in (1, 255, 5, code, 0, 0, 2)], 419.6, 1000, 107),
        ]
        for volts, expected, shown, range_v, byte in cases:
            with self.subTest(volts=volts):
                self.board.command(f"volt {volts}")
                run, sent = self.sent("--json", "rt2047", "read")
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(sent, expected)
                reading = json.loads(run.stdout)
                self.assertEqual((reading["volts"], reading["range_v"], reading["byte"], reading["overrange"]),
                                 (shown, range_v, byte, False))

    def test_repeated_reads_come_down_when_a_lower_range_fits(self):
        self.board.command("volt 42")
        process = subprocess.Popen([CLI, "--device", self.board.device, "--every", "0.3", "--count", "2",
                                    "rt2047", "read"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        first = process.stdout.readline()
        self.board.command("volt 0.5")
        second, errors = process.communicate(timeout=WAIT)
        self.assertEqual(process.returncode, 0, errors)
        self.assertEqual((first, second), ("41.96 V\n", "0.502 V\n"))
        up = [b for code in (7, 11, 13) for b in (1, 255, 5, code, 0, 0, 2)]
        # The second read on the range of the first, then down to 1 V, where it reads again.
        self.assertEqual(self.board.received(), up + [0, 0, 2, 1, 255, 5, 7, 0, 0, 2])

    def test_fixed_range_and_overrange(self):
        self.board.command("volt 12")
        run, sent = self.sent("rt2047", "read", "--range", "10")
        self.assertEqual((run.returncode, run.stdout), (0, "fuori scala: 10 V o più sulla portata 10 V\n"))
        self.assertEqual(sent, [1, 255, 5, 11, 0, 0, 2])
        run, sent = self.sent("--csv", "rt2047", "read", "--range", "100")
        header, row = run.stdout.splitlines()
        self.assertEqual(header, "ora locale (ISO 8601),tempo dall'avvio (s),byte letto (0-255),portata (V),"
                                 "lettura (V),display (V)")
        self.assertEqual(row.split(",")[2:], ["31", "100", "12.156862745098", "12.156"])


class LineFaultTest(unittest.TestCase):
    def test_a_silent_board_is_a_line_fault_after_the_timeout(self):
        line = SilentLine()
        try:
            for arguments in (["rt2041", "read"], ["rt2047", "read"], ["--every", "0.1", "rt2045", "read"]):
                with self.subTest(arguments=arguments):
                    run = cli(line.device, "--timeout", "0.1", *arguments, timeout=WAIT)
                    self.assertEqual((run.returncode, run.stdout), (1, ""))
                    self.assertEqual(run.stderr, f"station-cli: {line.device}: nessuna risposta dalla scheda entro 0.1 s\n")
        finally:
            line.close()

    def test_an_absent_device_names_itself(self):
        run = cli("/nonexistent/ttyUSB9", "rt2049", "set", "1")
        self.assertEqual(run.returncode, 1)
        self.assertTrue(run.stderr.startswith("station-cli: /nonexistent/ttyUSB9: dispositivo inesistente; "), run.stderr)

    def test_not_a_serial_port(self):
        run = cli("/dev/null", "rt2049", "set", "1")
        self.assertEqual((run.returncode, run.stderr), (1, "station-cli: /dev/null: non è una porta seriale\n"))

    def test_a_port_number_names_its_variable(self):
        run = subprocess.run([CLI, "--port", "2", "rt2049", "set", "1"], capture_output=True, text=True, timeout=WAIT,
                             env={"STATION_COM2": "/nonexistent/com2", "PATH": "/usr/bin:/bin"})
        self.assertEqual(run.returncode, 1)
        self.assertIn("/nonexistent/com2 (porta 2, indicata da STATION_COM2): dispositivo inesistente", run.stderr)

    def test_busy_then_stopped_by_a_signal(self):
        board = Board(BOARD, "rt2041")
        try:
            holder = subprocess.Popen([CLI, "--device", board.device, "--every", "60", "rt2041", "read"],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            self.assertEqual(holder.stdout.readline(), "0\n")
            run = cli(board.device, "rt2049", "set", "1")
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stderr, f"station-cli: {board.device}: occupato, un altro programma lo tiene aperto\n")
            holder.send_signal(signal.SIGTERM)
            holder.communicate(timeout=WAIT)
            self.assertEqual(holder.returncode, 128 + signal.SIGTERM)
            self.assertEqual(cli(board.device, "rt2049", "set", "1").returncode, 0)
        finally:
            board.stop()

    def test_a_signal_ends_a_reply_wait_at_once(self):
        line = SilentLine()
        try:
            waiting = subprocess.Popen([CLI, "--device", line.device, "--timeout", "30", "rt2041", "read"],
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            # Its bytes on the line: the read is sent and its reply waited for. Until the device
            # is open, the pseudo-terminal's other end reads as an error.
            deadline = time.monotonic() + WAIT
            sent = b""
            while not sent and time.monotonic() < deadline:
                select.select([line.master], [], [], WAIT)
                try:
                    sent = os.read(line.master, 64)
                except OSError:
                    time.sleep(0.05)
            self.assertTrue(sent)
            waiting.send_signal(signal.SIGINT)
            waiting.communicate(timeout=WAIT)
            self.assertEqual(waiting.returncode, 128 + signal.SIGINT)
        finally:
            line.close()

    def test_readings_that_cannot_be_written_are_told(self):
        board = Board(BOARD, "rt2041")
        try:
            with open("/dev/full", "w") as full:
                run = subprocess.run([CLI, "--device", board.device, "rt2041", "read"], stdout=full,
                                     stderr=subprocess.PIPE, text=True, timeout=WAIT)
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stderr, "station-cli: cannot write the readings: No space left on device\n")
        finally:
            board.stop()

    def test_a_board_that_goes_away_is_a_lost_line(self):
        board = Board(BOARD, "rt2041")
        process = subprocess.Popen([CLI, "--device", board.device, "--every", "0.5", "--count", "3", "rt2041", "read"],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.assertEqual(process.stdout.readline(), "0\n")
        board.stop()
        _, errors = process.communicate(timeout=WAIT)
        self.assertEqual(process.returncode, 1)
        self.assertIn("linea persa", errors)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
