"""A private X server for the side-by-side bench, and the moments its top-level windows are mapped."""
import ctypes
import os
import select
import subprocess
import threading
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


def task_cpu_split(pid):
    """Processor time of every thread of a process and of its first thread (the program's own,
    with its window), read together from the scheduler's nanosecond counters."""
    total = first = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                spent = int(stat.read().split()[0])
            total += spent
            first += spent if int(task) == pid else 0
    except FileNotFoundError:
        pass
    return total / 1e9, first / 1e9


def task_cpu_seconds(pid):
    """Processor time of every thread of a process."""
    return task_cpu_split(pid)[0]


class PrivateDisplay:
    """Xvfb on a free display number, with a watcher of top-level maps on its root window, and
    optionally a session bus of its own, as a desktop session has (without one, the first program
    that asks for accessibility starts a bus itself through dbus-launch)."""

    def __init__(self, session_bus=True):
        self.bus = None
        self.bus_address = None
        if session_bus:
            self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                        stdout=subprocess.PIPE, text=True)
            self.bus_address = self.bus.stdout.readline().strip()
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                                        "-screen", "0", "1280x1024x24"],
                                       pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            self.name = ":" + answer.readline().strip()
        self._xlib = ctypes.CDLL("libX11.so.6")
        self._xlib.XOpenDisplay.restype = ctypes.c_void_p
        self._xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self._xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self._xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self._xlib.XFlush.argtypes = [ctypes.c_void_p]
        self._xlib.XPending.argtypes = [ctypes.c_void_p]
        self._xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self._xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._connection = self._xlib.XOpenDisplay(self.name.encode())
        if not self._connection:
            raise RuntimeError("cannot open the private display " + self.name)
        self._xlib.XSelectInput(self._connection, self._xlib.XDefaultRootWindow(self._connection),
                                SUBSTRUCTURE_NOTIFY_MASK)
        self._xlib.XFlush(self._connection)
        self._maps = []
        self._changed = threading.Condition()
        self._closing = threading.Event()
        self._watcher = threading.Thread(target=self._watch, daemon=True)
        self._watcher.start()

    def _watch(self):
        # Polls so that close() can stop it before the server goes: Xlib ends the process on a lost server.
        event = XEvent()
        socket = self._xlib.XConnectionNumber(self._connection)
        while not self._closing.is_set():
            select.select([socket], [], [], 0.1)
            while self._xlib.XPending(self._connection):
                self._xlib.XNextEvent(self._connection, ctypes.byref(event))
                if event.type == MAP_NOTIFY and not event.xmap.override_redirect:
                    with self._changed:
                        self._maps.append((time.monotonic(), event.xmap.window))
                        self._changed.notify_all()

    def map_count(self):
        with self._changed:
            return len(self._maps)

    def wait_map(self, after, timeout=20.0):
        """The moment and window of the first top-level map after the count `after`."""
        with self._changed:
            if not self._changed.wait_for(lambda: len(self._maps) > after, timeout):
                raise RuntimeError("no window was mapped within %g s" % timeout)
            return self._maps[after]

    def environment(self):
        env = dict(os.environ, DISPLAY=self.name, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        else:
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return env

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.environment(), check=True)

    def cpu_seconds(self):
        return task_cpu_seconds(self.server.pid)

    def close(self):
        self._closing.set()
        self._watcher.join()
        self._xlib.XCloseDisplay(self._connection)
        self.server.terminate()
        self.server.wait()
        if self.bus:
            self.bus.terminate()
            self.bus.wait()
