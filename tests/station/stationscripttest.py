#!/usr/bin/env python3
"""./station: its usage, and `run` in a pseudo-terminal against the real board with a stand-in program.

Arguments: the station script, the station-board executable, the stand-in program.
"""

import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time
import tty
import unittest

SCRIPT, BOARD, STANDIN, LESSON = sys.argv[1:5]
WAIT = 10.0  # seconds; every wait of these tests is bounded by it
PROGRAMS = ["rt2041", "rt2043", "rt2045", "rt2047", "rt2049"]


def board_processes(link):
    """Pids of the processes whose command line names link."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                arguments = f.read().split(b"\0")
            with open(f"/proc/{entry}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        if link.encode() in arguments and state != "Z":
            found.append(int(entry))
    return found


class Run:
    """One `./station run --no-build PROGRAM` on its own pseudo-terminal, with a build folder that
    holds the real board and the stand-in in place of the program."""

    def __init__(self, program, runtime, before=(), after=(), lesson=None):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        os.mkdir(f"{root}/bin")
        os.symlink(BOARD, f"{root}/bin/station-board")
        os.symlink(STANDIN, f"{root}/bin/{program}")
        os.symlink(LESSON, f"{root}/bin/station-lesson")
        env = {k: v for k, v in os.environ.items()
               if k not in ("XDG_RUNTIME_DIR", "TMPDIR", "DISPLAY", "WAYLAND_DISPLAY")}
        env.update(runtime)
        env.update(STATION_BUILD_DIR=root, STANDIN_DIR=root)
        self.output = b""
        self.pid, self.terminal = pty.fork()
        if self.pid == 0:
            if lesson:
                os.execve(SCRIPT, [SCRIPT, "lesson", "--no-build", *before, lesson, *after], env)
            os.execve(SCRIPT, [SCRIPT, "run", "--no-build", *before, program, *after], env)
        self.status = None

    def close(self):
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.terminal)
        self.folder.cleanup()

    def drain(self, timeout):
        """Takes what the terminal has within timeout; False once its other side is gone."""
        ready, _, _ = select.select([self.terminal], [], [], timeout)
        if ready:
            try:
                self.output += os.read(self.terminal, 4096)
            except OSError:
                return False
        return True

    def read_until(self, text):
        deadline = time.monotonic() + WAIT
        while text.encode() not in self.output and time.monotonic() < deadline and self.drain(0.1):
            pass
        return text.encode() in self.output

    def type(self, line):
        os.write(self.terminal, line.encode() + b"\n")

    def given(self):
        """What the stand-in program was given, once it runs: its device, its runtime folder and
        its arguments."""
        path = f"{self.folder.name}/line"
        deadline = time.monotonic() + WAIT
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(path) as f:
            lines = f.read().split("\n")[:-1]
        return lines[0], lines[1], lines[2:]

    def line(self):
        return self.given()[0]

    def end_program(self, status):
        with open(f"{self.folder.name}/end.new", "w") as f:
            f.write(f"{status}\n")
        os.rename(f"{self.folder.name}/end.new", f"{self.folder.name}/end")

    def wait(self):
        deadline = time.monotonic() + WAIT
        while self.status is None and time.monotonic() < deadline:
            self.drain(0.05)  # nothing may block on a full terminal
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
        return self.status


def read_a(device):
    """The byte the board answers to READ_A (2), read through device."""
    fd = os.open(device, os.O_RDWR | os.O_NOCTTY)
    try:
        tty.setraw(fd)
        termios.tcflush(fd, termios.TCIOFLUSH)
        os.write(fd, bytes([2]))
        ready, _, _ = select.select([fd], [], [], WAIT)
        return os.read(fd, 1) if ready else b""
    finally:
        os.close(fd)


class StationScriptTest(unittest.TestCase):
    def test_usage(self):
        cases = [
            # arguments, exit status, text on standard output, text on standard error
            (["--help"], 0, ["run", "test", "build"] + PROGRAMS, []),
            (["help"], 0, PROGRAMS, []),
            ([], 2, [], ["usage"] + PROGRAMS),
            (["run", "rt2048"], 2, [], ['unknown program "rt2048"'] + PROGRAMS),
            (["run"], 2, [], PROGRAMS),
            (["run", "rt2041", "rt2043"], 2, [], PROGRAMS),
            (["frobnicate"], 2, [], ['unknown command "frobnicate"', "--help"]),
        ]
        with tempfile.TemporaryDirectory() as empty:
            env = dict(os.environ, STATION_BUILD_DIR=empty)
            for arguments, status, out, err in cases:
                with self.subTest(arguments=arguments):
                    done = subprocess.run([SCRIPT] + arguments, env=env, capture_output=True, text=True, timeout=WAIT)
                    self.assertEqual(done.returncode, status, done.stderr)
                    for text in out:
                        self.assertIn(text, done.stdout)
                    for text in err:
                        self.assertIn(text, done.stderr)
                    self.assertFalse(os.listdir(empty), "nothing is built for a usage error")

    def test_every_way_out_ends_the_board_and_removes_the_link(self):
        cases = [
            # name, how the run ends, runtime folder variable, exit status of ./station, what it says
            ("program ends", lambda run: run.end_program(3), "XDG_RUNTIME_DIR", 3, None),
            ("program ends, no runtime folder", lambda run: run.end_program(0), "TMPDIR", 0, None),
            ("Ctrl-C", lambda run: os.write(run.terminal, b"\x03"), "XDG_RUNTIME_DIR", 130, None),
            ("SIGTERM", lambda run: os.kill(run.pid, signal.SIGTERM), "XDG_RUNTIME_DIR", 143, None),
            ("SIGHUP", lambda run: os.kill(run.pid, signal.SIGHUP), "XDG_RUNTIME_DIR", 129, None),
            ("quit on the board's console", lambda run: run.type("quit"), "XDG_RUNTIME_DIR", 0,
             "the virtual board has ended; rt2045 ends too"),
        ]
        for name, end, variable, status, said in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as runtime:
                run = Run("rt2045", {variable: runtime})
                try:
                    self.assertTrue(run.read_until("type board commands here"), run.output)
                    link = run.line()
                    self.assertTrue(link.startswith(runtime + "/station-rt2045-"), link)
                    self.assertTrue(os.readlink(link).startswith("/dev/pts/"))
                    boards = board_processes(link)
                    self.assertEqual(len(boards), 1)

                    run.type("temp 30")
                    self.assertTrue(run.read_until("temperatura 30 °C"), run.output)
                    self.assertEqual(read_a(link), bytes([188]))

                    end(run)
                    self.assertEqual(run.wait(), status, run.output)
                    self.assertEqual(board_processes(link), [])
                    self.assertFalse(os.path.lexists(link))
                    self.assertEqual(os.listdir(runtime), [])
                    self.assertNotIn(b"unbound variable", run.output)
                    if said:
                        self.assertIn(said.encode(), run.output)
                finally:
                    run.close()

    def test_options_reach_the_program_and_the_board_keeps_to_the_line(self):
        cases = [
            # options of run, options for the program, runtime folder variable, the board paced
            ([], ["--record", "temp.csv", "--chart"], "TMPDIR", True),
            (["--fast"], ["--trace", "wire.log"], "XDG_RUNTIME_DIR", False),
        ]
        for before, after, variable, paced in cases:
            with self.subTest(before=before, after=after), tempfile.TemporaryDirectory() as runtime:
                run = Run("rt2047", {variable: runtime}, before, after)
                try:
                    self.assertTrue(run.read_until("type board commands here"), run.output)
                    self.assertIn(b"unpaced" if not paced else b"paced at 2400 baud", run.output)
                    link, program_runtime, arguments = run.given()
                    self.assertEqual(arguments, after)
                    if variable == "XDG_RUNTIME_DIR":
                        self.assertEqual(program_runtime, runtime)
                    else:
                        self.assertTrue(program_runtime.startswith(runtime + "/station-rt2047-"), program_runtime)
                        self.assertEqual(os.stat(program_runtime).st_mode & 0o777, 0o700)
                    [board] = board_processes(link)
                    with open(f"/proc/{board}/cmdline", "rb") as f:
                        self.assertEqual(b"--pace" in f.read().split(b"\0"), paced)
                    run.end_program(0)
                    self.assertEqual(run.wait(), 0, run.output)
                    self.assertEqual(os.listdir(runtime), [])
                finally:
                    run.close()

    def test_a_lesson_runs_its_program_on_its_port(self):
        with tempfile.TemporaryDirectory() as folder:
            for port, expected in ((2, ""), (1, "COM1 ")):
                lesson = f"{folder}/pila.lesson.toml"
                with open(lesson, "w") as f:
                    f.write(f'title = "Pila"\nprogram = "rt2047"\nport = {port}\n')
                with self.subTest(port=port), tempfile.TemporaryDirectory() as runtime:
                    run = Run("rt2047", {"TMPDIR": runtime}, ["--fast"], ["--chart"], lesson=lesson)
                    try:
                        self.assertTrue(run.read_until("type board commands here"), run.output)
                        self.assertIn(f"answer the port question with {port}".encode(), run.output)
                        link, _, arguments = run.given()
                        self.assertEqual(arguments, ["--lesson", lesson, "--chart"])
                        self.assertTrue(link.startswith(expected + runtime), link)
                        self.assertEqual(read_a(link[len(expected):]), b"\x00")
                        run.end_program(0)
                        self.assertEqual(run.wait(), 0, run.output)
                    finally:
                        run.close()

    def test_a_lesson_with_a_problem_runs_nothing(self):
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as runtime:
            lesson = f"{folder}/pila.lesson.toml"
            with open(lesson, "w") as f:
                f.write('title = "Pila"\nprogram = "rt2047"\ncommand = "rm -rf ~"\n')
            run = Run("rt2047", {"TMPDIR": runtime}, lesson=lesson)
            try:
                self.assertEqual(run.wait(), 2, run.output)
                self.assertIn(f"{lesson}:3: command: unknown key".encode(), run.output)
                self.assertNotIn(b"virtual board", run.output)
                self.assertFalse(os.path.exists(f"{run.folder.name}/line"))
            finally:
                run.close()

    def test_two_runs_at_once_reach_their_own_boards(self):
        with tempfile.TemporaryDirectory() as runtime:
            runs = [Run("rt2045", {"XDG_RUNTIME_DIR": runtime}) for _ in range(2)]
            try:
                for run, celsius in zip(runs, (10, 40)):
                    self.assertTrue(run.read_until("type board commands here"), run.output)
                    run.type(f"temp {celsius}")
                    self.assertTrue(run.read_until(f"temperatura {celsius} °C"), run.output)
                links = [run.line() for run in runs]
                self.assertNotEqual(links[0], links[1])
                self.assertEqual([read_a(link) for link in links], [bytes([148]), bytes([208])])
                for run in runs:
                    run.end_program(0)
                    self.assertEqual(run.wait(), 0, run.output)
                self.assertEqual(os.listdir(runtime), [])
            finally:
                for run in runs:
                    run.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
