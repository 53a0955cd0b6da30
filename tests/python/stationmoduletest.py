#!/usr/bin/env python3
"""The Python module station against the real board over a pseudo-terminal: each object's bytes and
answers, autorange, the exceptions of line faults, values refused before anything is sent, and the
interpreter left free while a card waits.

Arguments: station-board, the folder of stationboard.py. The module is found on PYTHONPATH.
"""

import os
import select
import signal
import sys
import threading
import unittest

BOARD, SUPPORT = sys.argv[1:3]
sys.path.insert(0, SUPPORT)
from stationboard import WAIT, Board, BoardCase, SilentLine  # noqa: E402

import station  # noqa: E402

LAMP = [1, 128, 5, 0, 0, 255, 4]


class CardCase(BoardCase):
    board_program = BOARD

    def sent(self):
        """The bytes the board took since the last call, once a marker written after them arrived."""
        with station.DigitalIO(self.board.device) as marker:
            marker.write(77)
        return self.board.received_until([0, 255, 4, 77])


class WritingCardsTest(CardCase):
    card = "rt2043"

    def test_each_operation_sends_the_programs_bytes(self):
        cases = [
            (station.DigitalIO, lambda card: card.write(0xA5), [0, 255, 4, 165]),
            (station.Lamps, lambda card: card.lamps(31), LAMP + [31]),
            (station.Lamps, lambda card: card.digit(7), LAMP + [7]),
            (station.Lamps, lambda card: card.digit(7, point=True), LAMP + [135]),
            (station.Lamps, lambda card: card.show(6), LAMP + [3] + LAMP + [12] + LAMP + [48] + LAMP + [192] + LAMP + [0]),
            (station.Thermometer, lambda card: card.relay(True), [1, 255, 5, 1]),
            (station.Thermometer, lambda card: card.relay(False), [1, 255, 5, 0]),
            (station.PowerSupply, lambda card: card.set(12.3), [0, 255, 4, 123]),
            (station.PowerSupply, lambda card: card.set(0.1 + 0.2), [0, 255, 4, 3]),
        ]
        for kind, operation, expected in cases:
            with self.subTest(kind=kind.__name__, expected=expected):
                with kind(self.board.device) as card:
                    self.assertIsNone(operation(card))
                self.assertEqual(self.sent(), expected)

    def test_bad_values_are_refused_before_anything_is_sent(self):
        cases = [
            (station.DigitalIO, lambda card: card.write(256)),
            (station.DigitalIO, lambda card: card.write(-1)),
            (station.Lamps, lambda card: card.lamps(300)),
            (station.Lamps, lambda card: card.digit(10)),
            (station.Lamps, lambda card: card.show(0)),
            (station.Lamps, lambda card: card.show(11)),
            (station.Thermometer, lambda card: card.read(samples=0)),
            (station.Voltmeter, lambda card: card.read(range=5)),
            (station.PowerSupply, lambda card: card.set(25.6)),
            (station.PowerSupply, lambda card: card.set(12.34)),
            (station.PowerSupply, lambda card: card.set(-0.1)),
            (station.PowerSupply, lambda card: card.set(float("nan"))),
        ]
        for kind, operation in cases:
            with self.subTest(kind=kind.__name__):
                with kind(self.board.device) as card:
                    with self.assertRaises(ValueError):
                        operation(card)
                self.assertEqual(self.sent(), [])

    def test_a_closed_card_refuses(self):
        card = station.PowerSupply(self.board.device)
        card.close()
        with self.assertRaisesRegex(ValueError, "closed"):
            card.set(1)
        self.assertEqual(self.sent(), [])

    def test_bad_lines_are_refused(self):
        for device, timeout in ((3, 0.5), ("", 0.5), (self.board.device, 0.01)):
            with self.subTest(device=device, timeout=timeout):
                with self.assertRaises(ValueError):
                    station.DigitalIO(device, timeout=timeout)


class ReadingCardsTest(CardCase):
    card = "rt2045"

    def test_thermometer_reads_the_mean(self):
        self.board.command("temp 21.5")
        with station.Thermometer(self.board.device) as thermometer:
            reading = thermometer.read(samples=4)
        self.assertEqual((reading.celsius, reading.byte, reading.samples), (21.5, 171, 4))
        self.assertAlmostEqual(reading.fahrenheit, 70.7)
        self.assertEqual((float(reading), reading.kelvin), (21.5, 294.5))
        self.assertEqual(self.sent(), [0, 0, 2, 2, 2, 2])

    def test_digital_io_reads_the_switches(self):
        board = Board(BOARD, "rt2041")
        try:
            board.command("switches 165")
            with station.DigitalIO(board.device) as card:
                self.assertEqual(card.read(), 165)
        finally:
            board.stop()


class VoltmeterTest(CardCase):
    card = "rt2047"

    def test_autorange_up_and_down(self):
        with station.Voltmeter(self.board.device) as meter:
            self.board.command("volt 42")
            high = meter.read()
            self.board.command("volt 0.5")
            low = meter.read()
            fixed = meter.read(range=10)
        self.assertEqual((high.range_v, high.byte, high.overrange), (100, 107, False))
        self.assertAlmostEqual(high.volts, 41.96, delta=100 / 255)
        self.assertEqual((low.range_v, low.byte), (1, 128))
        self.assertAlmostEqual(float(low), 0.5, delta=1 / 255)
        self.assertEqual((fixed.range_v, fixed.byte), (10, 13))
        up = [b for code in (7, 11, 13) for b in (1, 255, 5, code, 0, 0, 2)]
        down = [0, 0, 2, 1, 255, 5, 7, 0, 0, 2]
        self.assertEqual(self.sent(), up + down + [1, 255, 5, 11, 0, 0, 2])

    def test_a_reading_as_the_record_writes_it(self):
        with station.Voltmeter(self.board.device) as meter:
            self.board.command("volt 0.5")
            reading = meter.read()
        columns = station.record_columns("rt2047")
        self.assertEqual(columns[2:], ["byte letto (0-255)", "portata (V)", "lettura (V)", "display (V)"])
        row = reading.record_row(1.5)
        self.assertEqual(len(row), len(columns))
        self.assertIn("T", row[0])
        # As rt2047 writes them: the display cut, not rounded, to three decimals.
        self.assertEqual(row[1:], ["1.500", "128", "1", "0.501960784313725", ".501"])
        with self.assertRaisesRegex(ValueError, "only rt2045 and rt2047 keep a record, not rt2041"):
            station.record_columns("rt2041")

    def test_beyond_the_top_range_is_overrange(self):
        self.board.command("volt 1500")
        with station.Voltmeter(self.board.device) as meter:
            reading = meter.read()
        self.assertEqual((reading.range_v, reading.byte, reading.overrange, reading.volts), (1000, 255, True, 1000))
        self.assertIn("overrange=True", repr(reading))


class LineFaultTest(unittest.TestCase):
    def test_faults_raise_their_kind_with_the_message_that_names_the_device(self):
        cases = [
            ("/nonexistent/ttyUSB9", station.PortAbsent, FileNotFoundError, "/nonexistent/ttyUSB9: dispositivo inesistente"),
            ("/dev/null", station.NotASerialPort, station.LineError, "/dev/null: non è una porta seriale"),
        ]
        for device, kind, also, message in cases:
            with self.subTest(device=device):
                with self.assertRaises(kind) as raised:
                    station.Voltmeter(device)
                self.assertIsInstance(raised.exception, also)
                self.assertIsInstance(raised.exception, OSError)
                self.assertTrue(str(raised.exception).startswith(message), str(raised.exception))

    def test_a_silent_board_raises_no_reply(self):
        line = SilentLine()
        try:
            for kind, operation in ((station.DigitalIO, lambda card: card.read()),
                                    (station.Thermometer, lambda card: card.read()),
                                    (station.Voltmeter, lambda card: card.read())):
                with self.subTest(kind=kind.__name__):
                    with kind(line.device, timeout=0.1) as card:
                        with self.assertRaises(station.NoReply) as raised:
                            operation(card)
                    self.assertIsInstance(raised.exception, TimeoutError)
                    self.assertEqual(str(raised.exception), f"{line.device}: nessuna risposta dalla scheda entro 0.1 s")
        finally:
            line.close()

    def test_the_interpreter_is_free_while_a_read_waits(self):
        # The reply comes from a Python thread: it can only be written if the read lets the
        # interpreter go while it waits.
        line = SilentLine()
        try:
            def answer():
                asked = b""
                while len(asked) < 3:
                    asked += os.read(line.master, 3)
                os.write(line.master, bytes([165]))

            with station.DigitalIO(line.device, timeout=5) as card:
                helper = threading.Thread(target=answer)
                helper.start()
                self.assertEqual(card.read(), 165)
            helper.join()
        finally:
            line.close()

    def test_ctrl_c_ends_a_wait_at_once(self):
        line = SilentLine()
        try:
            for kind, operation in ((station.Thermometer, lambda card: card.read(samples=1000)),
                                    (station.DigitalIO, lambda card: card.read())):
                with self.subTest(kind=kind.__name__):
                    with kind(line.device, timeout=600) as card:
                        interrupt = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
                        interrupt.start()
                        with self.assertRaises(KeyboardInterrupt):
                            operation(card)
                        interrupt.join()
        finally:
            line.close()

    def test_close_from_another_thread_ends_a_wait(self):
        line = SilentLine()
        try:
            card = station.Voltmeter(line.device, timeout=600)
            raised = []

            def read():
                try:
                    card.read()
                except ValueError as error:
                    raised.append(str(error))

            reader = threading.Thread(target=read)
            reader.start()
            # Once the read is on the line.
            while not select.select([line.master], [], [], 0.05)[0] and reader.is_alive():
                pass
            card.close()
            reader.join(WAIT)
            self.assertFalse(reader.is_alive())
            self.assertEqual(raised, [f"the line to {line.device} was closed while it waited"])
        finally:
            line.close()

    def test_busy_and_lost(self):
        board = Board(BOARD, "rt2041")
        try:
            with station.DigitalIO(board.device) as card:
                with self.assertRaisesRegex(station.PortBusy, "occupato, un altro programma lo tiene aperto"):
                    station.DigitalIO(board.device)
                board.stop()
                with self.assertRaisesRegex(station.LineLost, "linea persa"):
                    card.read()
        finally:
            board.stop()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
