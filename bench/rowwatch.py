"""The moment each row lands in the CSV files of a folder (the teacher's window's --record-dir), from
inotify: a thread wakes at every write, reads what was appended and stamps each whole row."""
import ctypes
import os
import select
import struct
import threading
import time

IN_MODIFY = 0x00000002
IN_CREATE = 0x00000100
EVENT_HEAD = struct.Struct("iIII")


class RowWatch:
    def __init__(self, folder):
        self.folder = folder
        libc = ctypes.CDLL(None, use_errno=True)
        self._fd = libc.inotify_init1(os.O_CLOEXEC)
        if self._fd < 0 or libc.inotify_add_watch(self._fd, folder.encode(), IN_MODIFY | IN_CREATE) < 0:
            raise OSError(ctypes.get_errno(), "inotify on " + folder)
        self._read_from = {}  # file name: bytes already taken
        self._partial = {}  # file name: the start of a row not yet whole
        self.rows = {}  # file name: [(wall-clock seconds, row text)], the header left out
        self._headed = set()  # files whose header line was passed
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def _watch(self):
        while not self._stop.is_set():
            if not select.select([self._fd], [], [], 0.1)[0]:
                continue
            events = os.read(self._fd, 65536)
            stamp = time.time()
            names = set()
            offset = 0
            while offset < len(events):
                _, _, _, length = EVENT_HEAD.unpack_from(events, offset)
                offset += EVENT_HEAD.size
                names.add(events[offset:offset + length].rstrip(b"\0").decode())
                offset += length
            for name in names:
                if name.endswith(".csv"):
                    self._take(name, stamp)

    def _take(self, name, stamp):
        with open(os.path.join(self.folder, name), "rb") as file:
            file.seek(self._read_from.get(name, 0))
            appended = file.read()
        self._read_from[name] = self._read_from.get(name, 0) + len(appended)
        lines = (self._partial.pop(name, b"") + appended).split(b"\n")
        if lines[-1]:
            self._partial[name] = lines[-1]
        whole = lines[:-1]
        if whole and name not in self._headed:
            self._headed.add(name)
            whole = whole[1:]
        self.rows.setdefault(name, []).extend((stamp, line.decode().rstrip("\r")) for line in whole)

    def close(self):
        self._stop.set()
        self._thread.join()
        os.close(self._fd)
