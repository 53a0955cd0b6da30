"""The processes of the class load bench (classload.py): the broker, the teacher's side (its window
and the bench's own subscriber) and the stations, each a paced board with an rt2047 on it."""
import os
import pwd
import signal
import socket
import subprocess
import time

from rowwatch import RowWatch


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(done, timeout, what):
    end = time.monotonic() + timeout
    while not done():
        if time.monotonic() > end:
            raise RuntimeError("timed out waiting for " + what)
        time.sleep(0.05)


def stop(process, timeout=10):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def data_rows(path):
    """A CSV record's rows after its header."""
    try:
        with open(path) as record:
            return record.read().splitlines()[1:]
    except FileNotFoundError:
        return []


class Classroom:
    """mosquitto of this run only on a free port of 127.0.0.1, station-class on it with a record
    folder under an inotify watch, and mosquitto_sub printing every reading with its arrival."""

    def __init__(self, bin_dir, folder, environment):
        self.port = free_port()
        self.url = "mqtt://127.0.0.1:%d" % self.port
        self.subscribed = folder / "subscriber.txt"
        self.teacher = self.subscriber = self.watch = None
        self._outputs = []
        log = folder / "mosquitto.log"
        config = folder / "mosquitto.conf"
        # Run by root, mosquitto would change to its own user, who may not write this folder.
        config.write_text("user %s\nlistener %d 127.0.0.1\nallow_anonymous true\npersistence false\n"
                          "max_queued_messages 100000\nlog_dest file %s\n"
                          % (pwd.getpwuid(os.geteuid()).pw_name, self.port, log))
        self.broker = subprocess.Popen(["mosquitto", "-c", str(config)])
        try:
            def listening():
                with socket.socket() as probe:
                    return probe.connect_ex(("127.0.0.1", self.port)) == 0

            wait_for(listening, 10, "the broker")
            records = folder / "class"
            records.mkdir()
            self.watch = RowWatch(str(records))
            # A settings folder of its own: the teacher's window keeps its client's id in the user's.
            (folder / "config").mkdir()
            self.teacher = subprocess.Popen(
                [str(bin_dir / "station-class"), "--broker", self.url, "--record-dir", str(records)],
                env=dict(environment, XDG_CONFIG_HOME=str(folder / "config")), stdout=subprocess.DEVNULL, stderr=self._output(folder / "station-class.txt"))
            self.subscriber = subprocess.Popen(
                ["mosquitto_sub", "-h", "127.0.0.1", "-p", str(self.port), "-q", "1",
                 "-t", "station/+/rt2047/reading", "-F", "%U %t %p"], stdout=self._output(self.subscribed))
            wait_for(lambda: log.read_text().count("New client connected") >= 2, 10, "the teacher and the subscriber")
        except BaseException:
            self.close()
            raise

    def _output(self, path):
        self._outputs.append(open(path, "w"))
        return self._outputs[-1]

    def teacher_rows(self):
        """Station name: [(moment written, row)] of the teacher's record folder."""
        return {name.split("-")[0]: list(rows) for name, rows in list(self.watch.rows.items())}

    def close(self):
        for process in (self.teacher, self.subscriber):
            if process:
                stop(process)
        if self.watch:
            self.watch.close()
        stop(self.broker)
        for output in self._outputs:
            output.close()


class Station:
    """A paced station-board and an rt2047 on it, recording every pass, publishing or not."""

    def __init__(self, bin_dir, folder, number, url, environment):
        self.name = "s%02d" % number
        self.link = folder / ("com-" + self.name)
        self.record = folder / (self.name + ".csv")
        self.program = None
        self._board_output = open(folder / (self.name + "-board.txt"), "w")
        self.board = subprocess.Popen([str(bin_dir / "station-board"), "--card", "rt2047", "--pace",
                                       "--link", str(self.link)],
                                      stdin=subprocess.PIPE, stdout=self._board_output, stderr=subprocess.STDOUT)
        wait_for(self.link.exists, 10, "the board of " + self.name)
        publish = ["--publish", url, "--station", self.name] if url else []
        program_environment = dict(environment, STATION_COM2=str(self.link), STATION_START_ITEM="atrange",
                                   LD_PRELOAD=str(bin_dir / "libstation-measuring-start.so"))
        with open(folder / (self.name + "-rt2047.txt"), "w") as log:
            self.program = subprocess.Popen([str(bin_dir / "rt2047"), "--record", str(self.record), *publish],
                                            env=program_environment, stdout=log, stderr=subprocess.STDOUT)

    def passes(self):
        return len(data_rows(self.record))

    def end_program(self):
        if self.program:
            stop(self.program)

    def close(self):
        self.end_program()
        self.board.stdin.close()
        stop(self.board)
        self._board_output.close()
