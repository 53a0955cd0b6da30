#!/usr/bin/env python3
"""Lays out the windows of a ./station run or class on an X11 screen so that none covers another,
frames included.

  windowlayout.py run PROGRAM_PID BOARD_PID
  windowlayout.py class TEACHER_PID PROGRAM_PID:BOARD_PID...

A run: the program at the top left of the work area, the board's window beside it where there is
room, else below it, else smaller in the larger of the two; the chart (when the program opened
one) in the room left, smaller where it must be. A class: the stations side by side from the top
left, each program above its board's window (as small as its card's face allows), and the
teacher's window sized to the room below or beside them. It waits (boundedly) for the windows to
show, and leaves them where they are on a screen too small for them.
"""

import subprocess
import sys
import time

GAP = 8
WAIT = 15.0  # seconds for the windows to show
CHART_TITLE = "Grafico"


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    @property
    def right(self):
        return self.x + self.w

    @property
    def bottom(self):
        return self.y + self.h

    def overlaps(self, other):
        return self.x < other.right and other.x < self.right and self.y < other.bottom and other.y < self.bottom

    def inside(self, room):
        return self.x >= room.x and self.y >= room.y and self.right <= room.right and self.bottom <= room.bottom

    def __repr__(self):
        return f"{self.w}x{self.h}+{self.x}+{self.y}"


class Window:
    """A top-level window: its frame's size now and at its smallest, and the frame's extents."""

    def __init__(self, wid, name, size, smallest, extents, static):
        self.wid, self.name = wid, name
        self.static = static  # its position is its client's, not its frame's
        self.w, self.h = size
        self.min_w, self.min_h = smallest
        self.extents = extents  # left, right, top, bottom


def place_free(size, smallest, anchors, placed, room):
    """Where a window of size (smaller down to smallest) goes at one of anchors without covering
    placed: at its size at the first anchor where it fits, else where it keeps the most of its
    size; None when no anchor leaves it its smallest size."""
    best = None
    for x, y in anchors:
        if x < room.x or y < room.y:
            continue
        right = min([room.right] + [p.x - GAP for p in placed if p.x >= x and p.bottom > y and p.y < room.bottom])
        if right - x < smallest[0]:
            continue
        bottom = min([room.bottom] + [p.y - GAP for p in placed if p.y >= y and p.right > x and p.x < right])
        free = Rect(x, y, right - x, bottom - y)
        if any(free.overlaps(p) for p in placed) or free.w < smallest[0] or free.h < smallest[1]:
            continue
        if free.w >= size[0] and free.h >= size[1]:
            return Rect(x, y, size[0], size[1])
        fitted = Rect(x, y, min(size[0], free.w), min(size[1], free.h))
        if best is None or fitted.w * fitted.h > best.w * best.h:
            best = fitted
    return best


def anchors_of(placed):
    """Beside and below every window placed, in that order."""
    points = []
    for p in placed:
        points += [(p.right + GAP, p.y), (p.x, p.bottom + GAP)]
    return points


def plan_run(room, program, board, chart):
    """Rects (frames) for the program, the board's window and the chart (or None without one)."""
    first = Rect(room.x, room.y, program[0], program[1])
    placed = [first]
    beside = Rect(first.right + GAP, first.y, board[0], board[1])
    below = Rect(first.x, first.bottom + GAP, board[0], board[1])
    if beside.inside(room):
        board_place = beside
    elif below.inside(room):
        board_place = below
    else:
        board_place = place_free(board[:2], board[2:], anchors_of(placed), placed, room) or beside
    if not chart:
        return first, board_place, None
    # The board's window at its smallest where that leaves the chart more of its size.
    choices = []
    for board_rect in (board_place, Rect(board_place.x, board_place.y, board[2], board[3])):
        chart_rect = place_free(chart[:2], chart[2:], anchors_of([first, board_rect]), [first, board_rect], room)
        choices.append((chart_rect.w * chart_rect.h if chart_rect else -1, board_rect, chart_rect))
    best = max(choices, key=lambda choice: choice[0])
    return first, best[1], best[2]


def plan_class(room, teacher, stations):
    """Rects for the teacher's window and each station's program and board (its smallest
    height): the stations side by side, in rows, the teacher's window in what is left."""
    places = []
    x, y, row_bottom = room.x, room.y, room.y
    for program, board in stations:
        width = max(program[0], board[2])
        if x + width > room.right and x > room.x:
            x, y = room.x, row_bottom + GAP
        program_place = Rect(x, y, program[0], program[1])
        board_place = Rect(x, program_place.bottom + GAP, width, board[3])
        places.append((program_place, board_place))
        row_bottom = max(row_bottom, board_place.bottom)
        x += width + GAP
    placed = [rect for pair in places for rect in pair]
    teacher_place = place_free(teacher[:2], teacher[2:], [(room.x, row_bottom + GAP)] + anchors_of(placed), placed, room)
    return teacher_place, places


# The X11 side: xdotool, xprop and xwininfo.

def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def work_area():
    values = run("xprop", "-root", "_NET_WORKAREA").split("=")[-1].split(",")
    try:
        x, y, w, h = (int(v) for v in values[:4])
        return Rect(x, y, w, h)
    except ValueError:
        width, height = run("xdotool", "getdisplaygeometry").split()
        return Rect(0, 0, int(width), int(height))


def numbers_after(text, label):
    for line in text.splitlines():
        if label in line:
            return [int(v) for v in line.split(label)[1].replace(" by ", " ").replace(",", " ").split() if v.isdigit()]
    return []


def window(wid):
    extents = numbers_after(run("xprop", "-id", wid, "_NET_FRAME_EXTENTS"), "=") or [0, 0, 0, 0]
    info = run("xwininfo", "-id", wid)
    width, height = numbers_after(info, "Width:")[0], numbers_after(info, "Height:")[0]
    hints = run("xprop", "-id", wid, "WM_NORMAL_HINTS")
    smallest = numbers_after(hints, "minimum size:") or [width, height]
    left, right, top, bottom = extents
    name = run("xdotool", "getwindowname", wid).strip()
    return Window(wid, name, (width + left + right, height + top + bottom),
                  (smallest[0] + left + right, smallest[1] + top + bottom), extents, "gravity: Static" in hints)


def windows_of(pid):
    return [window(wid) for wid in run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()]


def wait_for(pids, ready):
    """The windows of each pid once ready(windows) holds for all, or within WAIT what there is."""
    deadline = time.monotonic() + WAIT
    while True:
        found = {pid: windows_of(pid) for pid in pids}
        if all(ready(found[pid]) for pid in pids) or time.monotonic() > deadline:
            # The frames come a moment after the windows: read them again.
            time.sleep(0.3)
            return {pid: windows_of(pid) for pid in pids}
        time.sleep(0.2)


def put(win, rect):
    left, right, top, bottom = win.extents
    client_w, client_h = rect.w - left - right, rect.h - top - bottom
    if (client_w, client_h) != (win.w - left - right, win.h - top - bottom):
        run("xdotool", "windowsize", win.wid, str(client_w), str(client_h))
    # With north-west gravity the window manager puts the frame where the client asks to be; with
    # static gravity, the client.
    x, y = (rect.x + left, rect.y + top) if win.static else (rect.x, rect.y)
    run("xdotool", "windowmove", win.wid, str(x), str(y))


def sizes(win):
    return (win.w, win.h, win.min_w, win.min_h)


def lay_out_run(program_pid, board_pid):
    def has_program(found):
        return any(w.name != CHART_TITLE for w in found)
    found = wait_for([program_pid, board_pid], has_program)
    mains = [w for w in found[program_pid] if w.name != CHART_TITLE]
    charts = [w for w in found[program_pid] if w.name == CHART_TITLE]
    if not mains or not found[board_pid]:
        return
    program, board = mains[0], found[board_pid][0]
    chart = charts[0] if charts else None
    places = plan_run(work_area(), (program.w, program.h), sizes(board), sizes(chart) if chart else None)
    for win, rect in zip((program, board, chart), places):
        if win and rect:
            put(win, rect)


def lay_out_class(teacher_pid, station_pids):
    pids = [teacher_pid] + [pid for pair in station_pids for pid in pair]
    found = wait_for(pids, lambda windows: bool(windows))
    if not all(found[pid] for pid in pids):
        return
    stations = [((found[p][0].w, found[p][0].h), sizes(found[b][0])) for p, b in station_pids]
    teacher_place, places = plan_class(work_area(), sizes(found[teacher_pid][0]), stations)
    room = work_area()
    if not all(rect.inside(room) for pair in places for rect in pair):
        return
    for (program_pid, board_pid), (program_place, board_place) in zip(station_pids, places):
        put(found[program_pid][0], program_place)
        put(found[board_pid][0], board_place)
    if teacher_place:
        put(found[teacher_pid][0], teacher_place)


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "run":
        lay_out_run(int(arguments[1]), int(arguments[2]))
    elif len(arguments) >= 3 and arguments[0] == "class":
        lay_out_class(int(arguments[1]), [tuple(int(p) for p in pair.split(":")) for pair in arguments[2:]])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
