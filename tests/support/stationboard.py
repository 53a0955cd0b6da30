"""station-board on a pseudo-terminal for the Python-driven tests: its device, its console and
the bytes it took from the line (its --trace log)."""

import os
import select
import subprocess
import tempfile
import time
import unittest

WAIT = 10.0  # seconds; every wait of these tests is bounded by it


class Board:
    def __init__(self, program, card, link=None):
        """link: the board's link at that path (one a board that ended left), rather than in a folder of its own."""
        self.folder = tempfile.TemporaryDirectory()
        self.device = link or os.path.join(self.folder.name, "com")
        # Appended to by the board whatever offset this side reads it at: the two share the file's offset.
        self.trace = open(os.path.join(self.folder.name, "trace"), "a+b")
        self.process = subprocess.Popen(
            [program, "--card", card, "--link", self.device, "--trace"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.trace)
        self._output = b""
        deadline = time.monotonic() + WAIT
        while not (b"station-board: /dev/" in self._output and os.path.islink(self.device)):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("the board did not start: " + self._output.decode(errors="replace"))
            self._read_output(0.1)
        self.mark = 0

    def _read_output(self, timeout):
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if ready:
            self._output += os.read(self.process.stdout.fileno(), 4096)

    def received(self):
        """Every byte the board took from the line, in order."""
        self.trace.seek(0)
        found = []
        for line in self.trace.read().decode(errors="replace").splitlines(keepends=True):
            # The last line may be one the board is still writing.
            if not line.endswith("\n"):
                continue
            fields = line.split()
            if len(fields) >= 3 and fields[1] == "rx":
                found.append(int(fields[2]))
        return found

    def received_until(self, tail):
        """The bytes taken since the last call, up to the bytes tail (which end them); waits for tail."""
        deadline = time.monotonic() + WAIT
        while True:
            got = self.received()[self.mark:]
            if got[-len(tail):] == tail:
                self.mark += len(got)
                return got[:-len(tail)]
            if time.monotonic() > deadline:
                raise AssertionError(f"the board never took {tail}; it took {got}")
            time.sleep(0.02)

    def command(self, line):
        """A console command; returns once the board has answered the next one, so it took effect."""
        self.process.stdin.write(line.encode() + b"\nports\n")
        self.process.stdin.flush()
        deadline = time.monotonic() + WAIT
        start = len(self._output)
        while b"porta B" not in self._output[start:]:
            if time.monotonic() > deadline:
                raise AssertionError(f"the board did not take {line!r}")
            self._read_output(0.1)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(WAIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()
        self.trace.close()
        self.folder.cleanup()


class SilentLine:
    """A pseudo-terminal that nobody answers: what a program sees of a board that is off."""

    def __init__(self):
        self.master, slave = os.openpty()
        self.device = os.ttyname(slave)
        os.close(slave)

    def close(self):
        os.close(self.master)


class BoardCase(unittest.TestCase):
    """A test with a board of its card: the subclass names the card and board_program."""
    card = None
    board_program = None

    def setUp(self):
        self.board = Board(self.board_program, self.card)

    def tearDown(self):
        self.board.stop()
