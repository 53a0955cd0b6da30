#!/usr/bin/env python3
"""station-scpi driven by PyVISA (the pyvisa-py backend) against the real board over a
pseudo-terminal: every card's commands and the bytes they send, the error queue, several clients
at once, a client sending garbage, a line of a megabyte or going away mid-command, a board that is
lost and comes back.

Arguments: station-scpi, station-board, the folder of stationboard.py.
"""

import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

import pyvisa

SCPI, BOARD, SUPPORT = sys.argv[1:4]
sys.path.insert(0, SUPPORT)
from stationboard import WAIT, Board, BoardCase  # noqa: E402

RESOURCES = pyvisa.ResourceManager("@py")
LAMP = [1, 128, 5, 0, 0, 255, 4]  # before each value the lamp card is written


class Server:
    """station-scpi on the board's line, on a free port of 127.0.0.1."""

    def __init__(self, device, card, *options):
        self.process = subprocess.Popen([SCPI, "--device", device, "--listen", "127.0.0.1:0", "--station", "banco-7",
                                         *options, card],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.banner = self.process.stdout.readline()
        found = re.fullmatch(r"station-scpi: \S+ on \S+, listening on 127\.0\.0\.1:(\d+)\n", self.banner)
        if not found:
            self.process.kill()
            raise RuntimeError("station-scpi did not start: " + self.banner + self.process.stderr.read())
        self.port = int(found.group(1))

    def resource(self):
        return RESOURCES.open_resource(f"TCPIP::127.0.0.1::{self.port}::SOCKET", read_termination="\n",
                                       write_termination="\n", timeout=int(WAIT * 1000))

    def raw(self):
        client = socket.create_connection(("127.0.0.1", self.port), timeout=WAIT)
        return client

    def stop(self):
        self.process.terminate()
        _, errors = self.process.communicate(timeout=WAIT)
        return self.process.returncode, errors


class ScpiCase(BoardCase):
    board_program = BOARD
    # A command and the bytes it sends, that each test's commands are followed by, so that the
    # board's trace shows where their bytes end.
    marker = None

    def setUp(self):
        super().setUp()
        self.server = Server(self.board.device, self.card)
        self.addCleanup(self.server.stop)
        self.instrument = self.server.resource()
        self.addCleanup(self.instrument.close)

    def sent(self, command):
        """The bytes a command sent on the line."""
        self.instrument.write(command)
        self.instrument.write(self.marker[0])
        if self.marker[0].endswith("?") or "? " in self.marker[0]:
            self.instrument.read()
        return self.board.received_until(self.marker[1])

    def queried(self, query, expected):
        """A query that reads the card: its answer, once the board has taken the bytes expected of it
        and no others."""
        answer = self.instrument.query(query)
        self.assertEqual(self.board.received_until(expected), [], query)
        return answer

    def error(self):
        return self.instrument.query("SYST:ERR?")

    def assert_refused(self, command, code):
        self.assertEqual(self.sent(command), [], command)
        answer = self.error()
        self.assertTrue(answer.startswith(f"{code},\""), f"{command}: {answer}")
        self.assertEqual(self.error(), '0,"No error"')


class CommonTest(ScpiCase):
    card = "rt2049"
    marker = ("VOLT 7.7", [0, 255, 4, 77])

    def test_identity_and_the_common_queries(self):
        self.assertEqual(self.instrument.query("*IDN?"), f"Station,rt2049,banco-7,{self.version()}")
        self.assertEqual(self.instrument.query("*OPC?"), "1")
        self.assertEqual(self.instrument.query("SYST:VERS?"), "1999.0")
        self.assertEqual(self.instrument.query("syst:err?"), '0,"No error"')
        self.assertEqual(self.instrument.query("*idn?;*opc?"), f"Station,rt2049,banco-7,{self.version()};1")

    def version(self):
        return subprocess.run([SCPI, "--version"], capture_output=True, text=True).stdout.split()[1]

    def test_bad_commands_send_nothing_and_queue_their_error(self):
        cases = [
            ("FOO:BAR", -113), ("VOLTAGE:LEVEL:NONE 1", -113), ("*RST?", -113), ("MEAS:TEMP?", -113),
            ("@#!", -102), ("VOLT:", -102), ("\x01\x02", -102),
            ("VOLT", -109), ("VOLT 1,2", -108), ("*RST 1", -108),
            ("VOLT 30", -222), ("VOLT 25.6", -222), ("VOLT 12.34", -222), ("VOLT -0.1", -222),
            ("VOLT ABC", -224), ('VOLT "12"', -104), ("VOLT 12 A", -131), ("VOLT 1.2.3", -120),
            ('VOLT "12', -151),
        ]
        for command, code in cases:
            with self.subTest(command=command):
                self.assert_refused(command, code)

    def test_a_command_error_ends_the_message_an_execution_error_does_not(self):
        self.assertEqual(self.sent("VOLT 30;VOLT 1.2"), [0, 255, 4, 12])
        self.assertTrue(self.error().startswith("-222,"))
        self.assertEqual(self.sent("FOO;VOLT 1.2"), [])
        self.assertTrue(self.error().startswith("-113,"))

    def test_the_queue_overflows_and_is_cleared(self):
        for _ in range(25):
            self.instrument.write("FOO")
        self.assertEqual(self.instrument.query("SYST:ERR:COUN?"), "20")
        self.assertEqual(int(self.instrument.query("*ESR?")) & 0x20, 0x20)
        self.assertEqual(self.instrument.query("*ESR?"), "0")
        answers = [self.error() for _ in range(20)]
        self.assertTrue(all(a.startswith("-113,") for a in answers[:19]), answers)
        self.assertEqual(answers[19], '-350,"Queue overflow"')
        self.assertEqual(self.error(), '0,"No error"')
        self.instrument.write("FOO")
        self.instrument.write("*CLS")
        self.assertEqual(self.error(), '0,"No error"')


class DigitalIOTest(ScpiCase):
    card = "rt2041"
    marker = ("SOUR:DIG:DATA 77", [0, 255, 4, 77])

    def test_leds_and_switches(self):
        self.assertEqual(self.instrument.query("SOUR:DIG:DATA?"), "9.91E+37")
        for command, expected in (("SOUR:DIG:DATA 165", [0, 255, 4, 165]), ("source:digital:data #HA5", [0, 255, 4, 165]),
                                  ("SOUR:DIG:DATA #B11", [0, 255, 4, 3]), ("SOUR:DIG:DATA 0", [0, 255, 4, 0]),
                                  ("*RST", [0, 255, 4, 0])):
            with self.subTest(command=command):
                self.assertEqual(self.sent(command), expected)
        self.assertEqual(self.instrument.query("SOUR:DIG:DATA?"), "77")
        self.board.command("switches 90")
        for query in ("DIG:DATA?", "SENS:DIG:DATA?", "SENSE:DIGITAL:DATA?"):
            with self.subTest(query=query):
                self.assertEqual(self.instrument.query(query), "90")
                self.assertEqual(self.sent(""), [1, 0, 3])
        for command in ("SOUR:DIG:DATA 256", "SOUR:DIG:DATA -1", "SOUR:DIG:DATA 1.5"):
            with self.subTest(command=command):
                self.assert_refused(command, -222)


class LampsTest(ScpiCase):
    card = "rt2043"
    marker = ("LAMP 77", LAMP + [77])

    def test_lamps_digit_and_shows(self):
        cases = [
            ("LAMP 200", LAMP + [200]),
            ("LAMPS 31", LAMP + [31]),
            ("DISP:DIG 4", LAMP + [100]),
            ("DISPLAY:DIGIT 0,ON", LAMP + [63 + 128]),
            ("DISP:DIG 7,OFF", LAMP + [7]),
            ("LAMP:SHOW 4", LAMP + [2] + LAMP + [8] + LAMP + [32] + LAMP + [128] + LAMP + [0]),
            ("LAMP:SHOW 3", [b for v in [1, 2, 4, 8, 128, 64, 32, 16, 8, 4, 2, 1, 0, 0] for b in LAMP + [v]]),
            ("*RST", LAMP + [0]),
        ]
        for command, expected in cases:
            with self.subTest(command=command):
                self.assertEqual(self.sent(command), expected)
        self.instrument.write("DISP:DIG 0,ON")
        self.assertEqual(self.instrument.query("LAMP?"), "191")
        self.assertEqual(self.sent(""), LAMP + [191])
        for command, code in (("LAMP:SHOW 11", -222), ("DISP:DIG 10", -222), ("DISP:DIG 1,MAYBE", -224),
                              ("LAMP 300", -222)):
            with self.subTest(command=command):
                self.assert_refused(command, code)


class ThermometerTest(ScpiCase):
    card = "rt2045"
    marker = ("MEAS:TEMP?", [0, 0, 2])

    def test_temperature_in_each_unit(self):
        self.board.command("temp 21.5")
        cases = [("C", 21.5), ("F", 70.7), ("K", 294.5), ("CEL", 21.5), ("FAR", 70.7)]
        for unit, value in cases:
            with self.subTest(unit=unit):
                self.instrument.write(f"UNIT:TEMP {unit}")
                self.assertAlmostEqual(float(self.queried("MEAS:TEMP?", [0, 0, 2])), value, places=9)
        self.assertEqual(self.instrument.query("UNIT:TEMP?"), "F")
        self.assertAlmostEqual(float(self.queried("READ?", [0, 0, 2])), 70.7, places=9)
        self.board.command("temp -3")
        self.instrument.write("*RST")
        self.instrument.write("AVER:COUN 3")
        self.assertEqual(self.instrument.query("AVER:COUN?;:UNIT:TEMP?"), "3;C")
        self.assertEqual(self.queried("MEAS:TEMP?", [1, 255, 5, 0, 0, 0, 2, 2, 2]), "-3")

    def test_relay(self):
        self.assertEqual(self.instrument.query("OUTP?"), "9.91E+37")
        for command, expected, state in (("OUTP ON", [1, 255, 5, 1], "1"), ("OUTPUT:STATE 0", [1, 255, 5, 0], "0"),
                                         ("OUTP 1", [1, 255, 5, 1], "1"), ("*RST", [1, 255, 5, 0], "0")):
            with self.subTest(command=command):
                self.assertEqual(self.sent(command), expected)
                self.assertEqual(self.instrument.query("OUTP:STAT?"), state)
        for command, code in (("OUTP MAYBE", -224), ("OUTP 2", -224), ("UNIT:TEMP X", -224), ("AVER:COUN 0", -222),
                              ("AVER:COUN 101", -222)):
            with self.subTest(command=command):
                self.assert_refused(command, code)


class VoltmeterTest(ScpiCase):
    card = "rt2047"
    marker = ("MEAS:VOLT:DC? 1", [0, 0, 2])

    def setUp(self):
        super().setUp()
        # The card on the 1 V range, where the marker reads.
        self.instrument.query("MEAS:VOLT:DC? 1")
        self.board.received_until([1, 255, 5, 7, 0, 0, 2])

    def test_autorange_upwards(self):
        self.board.command("volt 4.2")
        self.assertEqual(float(self.queried("MEAS:VOLT:DC?", [0, 0, 2, 1, 255, 5, 11, 0, 0, 2])), 10 * 107 / 255)
        self.assertEqual(self.instrument.query("VOLT:DC:RANG?;RANG:AUTO?"), "10;1")
        self.board.command("volt 420")
        self.instrument.write("CONF:VOLT:DC AUTO")
        self.assertEqual(float(self.queried("READ?", [0, 0, 2, 1, 255, 5, 13, 0, 0, 2, 1, 255, 5, 14, 0, 0, 2])),
                         1000 * 107 / 255)

    def test_fixed_range_and_overrange(self):
        self.board.command("volt 12")
        self.instrument.write("VOLT:DC:RANG 10")
        self.assertEqual(self.instrument.query("VOLT:DC:RANG?;RANG:AUTO?"), "10;0")
        self.assertEqual(self.queried("READ?", [1, 255, 5, 11, 0, 0, 2]), "9.9E+37")
        for query, scale, sent in (("MEAS:VOLT:DC? 100", 100, [1, 255, 5, 13, 0, 0, 2]), ("MEAS:VOLT? 50 V", 100, [0, 0, 2]),
                                   ("MEAS:VOLT? MAX", 1000, [1, 255, 5, 14, 0, 0, 2]),
                                   ("MEAS:VOLT? 20000 MV", 100, [1, 255, 5, 13, 0, 0, 2])):
            with self.subTest(query=query):
                self.assertEqual(float(self.queried(query, sent)), scale * round(12 / scale * 255) / 255)
        self.instrument.write("VOLT:DC:RANG 1")
        self.assertEqual(self.queried("READ?", [1, 255, 5, 7, 0, 0, 2]), "9.9E+37")
        for command, code in (("VOLT:DC:RANG 2000", -222), ("VOLT:DC:RANG AUTO", -224), ("CONF:VOLT:DC -1", -222),
                              ("VOLT:RANG 10 A", -131), ("CONF:VOLT:DC 10,0.001", -108)):
            with self.subTest(command=command):
                self.assert_refused(command, code)


class SupplyTest(ScpiCase):
    card = "rt2049"
    marker = ("VOLT 7.7", [0, 255, 4, 77])

    def test_output_voltage(self):
        self.assertEqual(self.instrument.query("VOLT?"), "9.91E+37")
        cases = [("SOUR:VOLT 12.3", [0, 255, 4, 123], "12.3"), ("VOLT 25.5", [0, 255, 4, 255], "25.5"),
                 ("SOURCE:VOLTAGE:LEVEL:IMMEDIATE:AMPLITUDE 0", [0, 255, 4, 0], "0"),
                 ("VOLT:LEV 500 MV", [0, 255, 4, 5], "0.5"), ("VOLT MAX", [0, 255, 4, 255], "25.5"),
                 ("VOLT MIN", [0, 255, 4, 0], "0"), ("VOLT 12.3V", [0, 255, 4, 123], "12.3"),
                 ("*RST", [0, 255, 4, 0], "0")]
        for command, expected, shown in cases:
            with self.subTest(command=command):
                self.instrument.write(command)
                self.assertEqual(self.instrument.query("SOUR:VOLT?"), shown)
                self.assertEqual(self.sent(""), expected)
        self.assertEqual(self.instrument.query("VOLT? MIN;VOLT? MAX"), "0;25.5")


class ClientsTest(ScpiCase):
    card = "rt2043"
    marker = ("LAMP 77", LAMP + [77])

    def test_two_clients_take_turns_with_errors_of_their_own(self):
        other = self.server.resource()
        self.addCleanup(other.close)
        show = [b for v in [1, 2, 4, 8, 128, 64, 32, 16, 8, 4, 2, 1, 0, 0] for b in LAMP + [v]]
        answers = {}

        def run_show():
            answers["show"] = self.instrument.query("LAMP:SHOW 3;*OPC?")

        runner = threading.Thread(target=run_show)
        runner.start()
        other.write("NONSENSE")
        answers["other"] = other.query("LAMP 5;*IDN?")
        runner.join(WAIT)
        self.assertEqual(answers["show"], "1")
        self.assertTrue(answers["other"].startswith("Station,rt2043,"))
        got = self.sent("")
        # One command at a time: the show's bytes whole, the other's lamps before or after them.
        self.assertIn(got, (show + LAMP + [5], LAMP + [5] + show))
        self.assertTrue(other.query("SYST:ERR?").startswith("-113,"))
        self.assertEqual(self.error(), '0,"No error"')

    def test_garbage_and_a_megabyte_line_stall_nobody(self):
        rude = self.server.raw()
        self.addCleanup(rude.close)
        rude.sendall(bytes(b for b in range(1, 256) if b not in b"\n;'\"") + b"\n")
        sender = threading.Thread(target=lambda: rude.sendall(b"x" * (1 << 20)))
        sender.start()
        self.assertTrue(self.instrument.query("*IDN?").startswith("Station,"))
        self.assertEqual(self.sent("LAMP 9"), LAMP + [9])
        sender.join(WAIT)
        rude.sendall(b"\nSYST:ERR?;:SYST:ERR?\n")
        answer = rude.makefile("rb").readline()
        self.assertRegex(answer, rb'^-102,"Syntax error;[^"]*";-363,"Input buffer overrun;a line longer than 4096 bytes, dropped"\n$')
        self.assertEqual(self.error(), '0,"No error"')

    def test_a_client_gone_mid_command_leaves_the_command_whole(self):
        show = [b for v in [1, 2, 4, 8, 128, 64, 32, 16, 8, 4, 2, 1, 0, 0] for b in LAMP + [v]]
        # What a client sent before it went is carried out; a last line without its end is not a command.
        for ending, expected in ((b"LAMP:SHOW 3\n", show), (b"LAMP:SHOW 3\nLAMP 1\nLAMP 2", show + LAMP + [1])):
            with self.subTest(ending=ending):
                gone = self.server.raw()
                gone.sendall(ending)
                gone.close()
                self.assertEqual(self.board.received_until(expected), [])
                self.assertEqual(self.sent(""), [])
        self.assertTrue(self.instrument.query("*IDN?").startswith("Station,"))


class LineTest(unittest.TestCase):
    def test_a_lost_board_is_a_hardware_error_until_one_is_back(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        link = os.path.join(folder.name, "com")
        board = Board(BOARD, "rt2049", link)
        self.addCleanup(lambda: board.stop())
        server = Server(link, "rt2049")
        self.addCleanup(server.stop)
        instrument = server.resource()
        self.addCleanup(instrument.close)
        self.assertEqual(instrument.query("VOLT 1.5;*OPC?"), "1")
        self.assertEqual(board.received_until([0, 255, 4, 15]), [])
        board.stop()
        for _ in range(2):
            instrument.write("VOLT 2")
            self.assertRegex(instrument.query("SYST:ERR?"), r'^-240,"Hardware error;.*(linea persa|dispositivo inesistente)')
        self.assertEqual(instrument.query("*IDN?").split(",")[1], "rt2049")
        self.assertEqual(instrument.query("VOLT?"), "1.5")
        # Another board behind the same link: the next command opens the line again.
        board = Board(BOARD, "rt2049", link)
        self.assertEqual(instrument.query("VOLT 3;*OPC?"), "1")
        self.assertEqual(board.received_until([0, 255, 4, 30]), [])
        self.assertEqual(instrument.query("SYST:ERR?;:VOLT?"), '0,"No error";3')


class CommandLineTest(unittest.TestCase):
    def run_scpi(self, *arguments):
        return subprocess.run([SCPI, *arguments], capture_output=True, text=True, timeout=WAIT)

    def test_usage_errors(self):
        for arguments in ([], ["rt2047"], ["--device", "/dev/null", "rt2099"], ["--port", "3", "rt2047"],
                          ["--port", "1", "--device", "/dev/null", "rt2047"], ["--device", "/dev/null", "rt2047", "rt2045"],
                          ["--device", "/dev/null", "--listen", "localhost", "rt2047"],
                          ["--device", "/dev/null", "--listen", "127.0.0.1:70000", "rt2047"],
                          ["--device", "/dev/null", "--station", "a,b", "rt2047"]):
            with self.subTest(arguments=arguments):
                run = self.run_scpi(*arguments)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertTrue(run.stderr.startswith("station-scpi: "), run.stderr)

    def test_line_faults_and_a_taken_port(self):
        run = self.run_scpi("--device", "/nonexistent/ttyUSB9", "rt2047")
        self.assertEqual(run.returncode, 1)
        self.assertTrue(run.stderr.startswith("station-scpi: /nonexistent/ttyUSB9: dispositivo inesistente"), run.stderr)
        board = Board(BOARD, "rt2047")
        taken = socket.socket()
        try:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            run = self.run_scpi("--device", board.device, "--listen", f"127.0.0.1:{taken.getsockname()[1]}", "rt2047")
            self.assertEqual(run.returncode, 1)
            self.assertIn("cannot listen on 127.0.0.1:", run.stderr)
        finally:
            taken.close()
            board.stop()

    def test_help_names_the_default_address_and_every_card(self):
        run = self.run_scpi("--help")
        self.assertEqual(run.returncode, 0)
        self.assertIn("default 127.0.0.1:5025", run.stdout)
        for card in ("rt2041", "rt2043", "rt2045", "rt2047", "rt2049"):
            self.assertIn(card + ":", run.stdout)

    def test_a_signal_ends_it_cleanly(self):
        board = Board(BOARD, "rt2049")
        try:
            server = Server(board.device, "rt2049")
            self.assertEqual(server.stop(), (0, ""))
        finally:
            board.stop()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
