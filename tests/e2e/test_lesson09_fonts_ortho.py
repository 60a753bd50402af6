import os
import unittest

from lessonrun import LessonTest, run_lesson

LESSON = "lesson09_fonts_ortho"
TITLE = "09.) Fonts And Ortho Projection - Tutorial by Darvenic (www.darvenic.example)"
FONT = "data/fonts/ComicNeue_Bold.otf"
BLACK = (0, 0, 0)

# The torus (ring radius 6 at the tube's centre, tube radius 2) seen from
# 30 units in front and 1 above its centre, under the perspective of a 1024
# by 700 window: its centre projects to (512, 322), the top of the ring to
# about y = 491 and its bottom to about y = 153. The light falls straight
# down: the upper side of the ring's top and the inner, upper side of its
# bottom face it and are lit fully, while the faces turned sideways or
# towards the camera get only the ambient quarter of the texture's colour.
HOLE = (512, 322)
LIT_UP = [(512, 535), (512, 195)]
AMBIENT_ONLY = [(330, 320), (694, 320), (512, 150), (512, 480)]
# Nothing but the clear colour: the corners away from the text and the
# middle of the left and right edges.
EMPTY = [(1023, 699), (1023, 0), (1010, 350), (5, 350), (512, 20)]

# Text is white, blended over black by its coverage: a grey.
def is_text(c):
    return min(c) >= 96 and max(c) - min(c) <= 3


def text_rows(frame, x0, x1, y0, y1):
    """Count of text pixels in each row y (GL rows, from the bottom) of the box."""
    rows = {}
    for y in range(y0, y1):
        n = sum(1 for x in range(x0, x1) if is_text(frame.gl(x, y)))
        if n:
            rows[y] = n
    return rows


def bands(rows):
    """The text's lines: runs of rows that hold text, from the top down, as (low, high)."""
    out = []
    for y in sorted(rows, reverse=True):
        if out and out[-1][0] == y + 1:
            out[-1][0] = y
        else:
            out.append([y, y])
    return [(low, high) for low, high in out]


def baseline(rows, low, high):
    """The lowest row of a line that carries a fair share of its glyphs: the
    baseline, below which only descenders and overshoots reach."""
    most = max(rows[y] for y in range(low, high + 1) if y in rows)
    return min(y for y in range(low, high + 1) if rows.get(y, 0) * 4 >= most)


def patch_brightness(frame, x, y, d=4):
    """Mean of the brightest channel over the square of side 2d + 1 around (x, y)."""
    values = [max(frame.gl(x + i, y + j)) for i in range(-d, d + 1) for j in range(-d, d + 1)]
    return sum(values) / len(values)


def text_box(frame, x0, x1, y0, y1):
    """(left, bottom, right, top) of the text pixels in the box, or None."""
    xs, ys = [], []
    for y in range(y0, y1):
        for x in range(x0, x1):
            if is_text(frame.gl(x, y)):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


# The overlay at the top left lies above the torus (whose top is at about
# y = 547) for every font size tested here; the address lies below it,
# left of the ring.
def overlay_box(frame):
    return text_box(frame, 0, frame.width, 560, frame.height)


def address_rows(frame):
    return text_rows(frame, 0, 280, 0, 60)


class Lesson09(LessonTest):
    def assertTorus(self, frame, lighting=True):
        self.assertColor(frame.gl(*HOLE), BLACK, msg="the ring's hole")
        for x, y in EMPTY:
            self.assertColor(frame.gl(x, y), BLACK, msg="background at %d, %d" % (x, y))
        if not lighting:
            return
        # Means over small patches, so that the texture's grain averages out.
        lit = [patch_brightness(frame, x, y) for x, y in LIT_UP]
        dim = [patch_brightness(frame, x, y) for x, y in AMBIENT_ONLY]
        self.assertGreater(min(dim), 10, "torus missing: %s" % dim)
        self.assertGreater(min(lit), 2.5 * max(dim), "lit from above %s, sideways %s" % (lit, dim))

    def assertAddress(self, frame):
        rows = address_rows(frame)
        self.assertTrue(rows, "no address at the bottom left")
        (low, high), = bands(rows)
        self.assertAlmostEqual(baseline(rows, low, high), 20, delta=2)
        box = text_box(frame, 0, 280, 0, 60)
        self.assertAlmostEqual(box[0], 20, delta=3)

    def assertOverlay(self, frame, size):
        """The four-line overlay at the given size: its first baseline `size` + 10
        below the top, three lines of text (the third is empty), starting at x = 20."""
        rows = text_rows(frame, 0, 500, 560, frame.height)
        lines = bands(rows)
        top = frame.height - 10 - size
        self.assertAlmostEqual(baseline(rows, *lines[0]), top, delta=2, msg="first baseline at size %d" % size)
        self.assertAlmostEqual(overlay_box(frame)[0], 20, delta=3)
        return lines

    def test_first_frame_shows_the_torus_the_overlay_at_24_and_the_address(self):
        run = run_lesson(LESSON, "save 1\nquit 1\n")
        self.assertCleanRun(run, "Core")
        self.assertEqual(set(run.titles.values()), {TITLE})
        frame = run.frames[1]
        self.assertEqual((frame.width, frame.height), (1024, 700))
        self.assertTorus(frame)
        self.assertAddress(frame)
        lines = self.assertOverlay(frame, 24)
        # "Font Size: 24", the key line, an empty line, the face count: the
        # last printed line lies one empty line further down than the second.
        self.assertEqual(len(lines), 3, lines)
        rows = text_rows(frame, 0, 500, 560, 700)
        first, second, fourth = (baseline(rows, *line) for line in lines)
        step = first - second
        self.assertGreater(step, 0)
        self.assertAlmostEqual(fourth, 666 - 3 * step, delta=2)
        # Nothing but the overlay and the address is drawn left of the ring.
        self.assertIsNone(text_box(frame, 0, 280, 60, 560))

    def test_holding_down_shrinks_the_overlay_to_nothing_and_it_stays_at_0(self):
        # Down from frame 1: frame n is drawn at 25 - n, so frame 25 at 0.
        # Up joins Down from frame 30 on; the two cancel at 0 too, and Up
        # alone then climbs from 0: frame 53 is drawn at 12.
        run = run_lesson(LESSON, """
            hold 1-40 Down
            hold 30-52 Up
            save 1 13 25 41 53
            quit 53
        """)
        self.assertCleanRun(run, "Core")
        full = overlay_box(run.frames[1])
        for n in (13, 53):
            half = overlay_box(run.frames[n])
            self.assertOverlay(run.frames[n], 12)
            self.assertAlmostEqual(half[2] - 20, (full[2] - 20) * 12 / 24, delta=0.05 * (full[2] - 20))
        for n in (25, 41):
            self.assertIsNone(overlay_box(run.frames[n]), "overlay visible in frame %d" % n)
            self.assertAddress(run.frames[n])
            self.assertTorus(run.frames[n], lighting=False)

    def test_holding_up_grows_the_overlay_and_up_with_down_keeps_its_size(self):
        run = run_lesson(LESSON, """
            hold 1-16 Up
            hold 20-29 Up
            hold 20-29 Down
            save 1 17 30
            quit 30
        """)
        self.assertCleanRun(run, "Core")
        full = overlay_box(run.frames[1])
        for n in (17, 30):
            grown = overlay_box(run.frames[n])
            self.assertOverlay(run.frames[n], 40)
            self.assertAlmostEqual(grown[2] - 20, (full[2] - 20) * 40 / 24, delta=0.05 * (full[2] - 20))
            self.assertAddress(run.frames[n])

    def test_overlay_and_address_follow_a_resized_window(self):
        run = run_lesson(LESSON, """
            resize 2 800 500
            save 8
            quit 8
        """)
        self.assertCleanRun(run, "Core")
        frame = run.frames[8]
        self.assertEqual((frame.width, frame.height), (800, 500))
        rows = text_rows(frame, 0, 300, 420, 500)
        self.assertTrue(rows, "no overlay at the top of the resized window")
        self.assertAlmostEqual(baseline(rows, *bands(rows)[0]), 500 - 10 - 24, delta=2)
        self.assertAddress(frame)

    def test_missing_font_is_reported_and_the_torus_drawn_without_text(self):
        run = run_lesson(LESSON, "save 1 3\nquit 3\n",
                         prepare=lambda d: os.remove(os.path.join(d, FONT)))
        self.assertEqual(run.stderr, "Could not load font: %s\n" % FONT)
        self.assertEqual(run.stdout_lines[0], "Starting Application")
        self.assertEqual(run.stdout_lines[2:], ["Initialized scene with no errors"])
        self.assertEqual(run.returncode, 0)
        for n in (1, 3):
            frame = run.frames[n]
            self.assertIsNone(overlay_box(frame), "overlay in frame %d" % n)
            self.assertIsNone(text_box(frame, 0, 280, 0, 60), "address in frame %d" % n)
            self.assertTorus(frame)

    def test_walking_forward_brings_the_torus_closer(self):
        # 29 steps of 16 ms at 35 units per second: about 16 units nearer.
        # The ring's top then reaches above the overlay's lowest line, and a
        # point that showed the background now shows the tube.
        run = run_lesson(LESSON, """
            hold 1-30 W
            save 1 31
            quit 31
        """)
        self.assertCleanRun(run, "Core")
        self.assertColor(run.frames[1].gl(512, 582), BLACK)
        self.assertNotEqual(run.frames[31].gl(512, 582), BLACK)
        self.assertColor(run.frames[31].gl(512, 300), BLACK, msg="the ring's hole, nearer")

    def test_torus_turns_edge_on_after_a_quarter_turn(self):
        # 100 degrees per second of 16 ms frames: frame 57 is drawn 0.896 s
        # on, at 89.6 degrees, the ring seen edge-on across its hole.
        run = run_lesson(LESSON, "save 1 57\nquit 57\n")
        self.assertCleanRun(run, "Core")
        self.assertColor(run.frames[1].gl(*HOLE), BLACK)
        self.assertGreater(patch_brightness(run.frames[57], *HOLE), 10)
        for x, y in AMBIENT_ONLY[:2]:
            self.assertGreater(patch_brightness(run.frames[1], x, y), 10)
            self.assertColor(run.frames[57].gl(x, y), BLACK, msg="beside the edge-on ring at %d, %d" % (x, y))

    def test_escape_ends_the_program_cleanly(self):
        # Escape, drained in pass 4, posts the quit; SDL hands out events
        # posted during a drain at the next one, so pass 5 ends the loop.
        run = run_lesson(LESSON, "key 3 Escape\n")
        self.assertCleanRun(run, "Core")
        self.assertEqual(run.frame_count, 5)


if __name__ == "__main__":
    unittest.main()
