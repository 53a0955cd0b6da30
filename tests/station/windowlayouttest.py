#!/usr/bin/env python3
"""The layout of ./station's windows on the screens schools have, with the frame sizes measured
under a window manager (Openbox): no window covers another or leaves the screen.

Argument: the folder of windowlayout.py.
"""

import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import windowlayout  # noqa: E402
from windowlayout import Rect  # noqa: E402

SCREENS = {"1280x1024": Rect(0, 0, 1280, 1024), "1366x768": Rect(0, 0, 1366, 768), "1920x1080": Rect(0, 0, 1920, 1080)}
# Frames as measured: the program's, its board window's (now and at its smallest).
PROGRAMS = {
    "rt2041": ((752, 525), (577, 491, 577, 300)),
    "rt2043": ((723, 519), (546, 533, 546, 330)),
    "rt2045": ((541, 462), (624, 515, 624, 389)),
    "rt2047": ((540, 381), (758, 457, 595, 337)),
    "rt2049": ((476, 329), (501, 487, 501, 300)),
}
CHART = (642, 445, 456, 220)
TEACHER = (1200, 800, 500, 300)


def assert_apart(test, rects, room):
    for i, a in enumerate(rects):
        test.assertTrue(a.inside(room), f"{a} leaves {room}")
        for b in rects[i + 1:]:
            test.assertFalse(a.overlaps(b), f"{a} covers {b}")


class WindowLayoutTest(unittest.TestCase):
    def test_a_run_on_every_screen(self):
        for screen, room in SCREENS.items():
            for program, (window, board) in PROGRAMS.items():
                for chart in (None, CHART) if program in ("rt2045", "rt2047") else (None,):
                    with self.subTest(screen=screen, program=program, chart=bool(chart)):
                        places = windowlayout.plan_run(room, window, board, chart)
                        rects = [rect for rect in places if rect]
                        self.assertEqual(len(rects), 3 if chart else 2)
                        assert_apart(self, rects, room)
                        board_place = places[1]
                        self.assertGreaterEqual((board_place.w, board_place.h), board[2:])
                        if chart:
                            self.assertGreaterEqual((places[2].w, places[2].h), CHART[2:])

    def test_the_board_beside_below_or_smaller(self):
        wide_board = (700, 500, 577, 300)  # a board window wider than the screen leaves beside rt2041
        cases = [
            # screen, program, its board window, where the board's window goes, at its size
            ("1920x1080", "rt2047", PROGRAMS["rt2047"][1], "beside", True),
            ("1366x768", "rt2047", PROGRAMS["rt2047"][1], "beside", True),
            ("1280x1024", "rt2041", PROGRAMS["rt2041"][1], "below", True),
            ("1366x768", "rt2041", wide_board, "beside", False),
        ]
        for screen, program, board, where, whole in cases:
            with self.subTest(screen=screen, program=program):
                window = PROGRAMS[program][0]
                first, board_place, _ = windowlayout.plan_run(SCREENS[screen], window, board, None)
                self.assertEqual(where, "beside" if board_place.x >= first.right else "below")
                self.assertEqual((board_place.w, board_place.h) == board[:2], whole)

    def test_a_class_of_three(self):
        room = SCREENS["1920x1080"]
        stations = [(PROGRAMS[p][0], PROGRAMS[p][1]) for p in ("rt2047", "rt2045", "rt2049")]
        teacher, places = windowlayout.plan_class(room, TEACHER, stations)
        self.assertIsNotNone(teacher)
        assert_apart(self, [teacher] + [rect for pair in places for rect in pair], room)
        # The teacher's window takes the room the stations leave.
        self.assertGreaterEqual(teacher.w, TEACHER[2])
        self.assertGreaterEqual(teacher.h, TEACHER[3])


if __name__ == "__main__":
    unittest.main()
