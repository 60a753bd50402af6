"""Window events through the real X server, for every lesson built.

Each lesson is resized small and large, gets a size of zero, is minimised
(unmapped) and restored, loses the focus to another client's window for
more than a second and gets it back, is exposed while inactive, and ends by
Escape or the close button. The X input is given while the program stands at
a `sync` of its script, so it lands at a frame known in advance; after every
event the frames (and, after an expose, the window as the X server shows it)
are checked with the lesson's own probes.

WINDOW_EVENTS_LESSON names the one lesson to run; without it every lesson
built runs.
"""
import math
import os
import re
import subprocess
import unittest

import test_lesson01_window as l01
import test_lesson02_first_triangle as l02
import test_lesson03_shaders as l03
import test_lesson04_going_3d as l04
import test_lesson05_indexed_drawing as l05
import test_lesson06_textures as l06
import test_lesson07_blending as l07
import test_lesson08_simple_lighting as l08
import test_lesson09_fonts_ortho as l09
import test_lesson10_skybox as l10
from lessonrun import (BUILD_DIR, at_sync, close_enough, release, run_lesson, wm_close, x_capture, x_window,
                       xdotool)
from shader_lesson import ShaderLessonTest

XCOVER = os.environ.get("XCOVER") or os.path.join(BUILD_DIR, "tests", "xcover")

# Each picture check takes the frame and the frame of an uninterrupted run
# whose state it shows (the scenes draw with the state that the frames
# before reached, and the first frame after a focus gain adds nothing).


def picture_01(test, frame, n):
    off = frame.count(lambda p: not close_enough(p, l01.SKY_BLUE), step=3)
    test.assertEqual(off, 0, "pixels that are not sky blue in " + frame.path)


def picture_02(test, frame, n):
    for x, y in l02.INSIDE:
        test.assertColor(frame.gl(*l02.to_pixel(frame, x, y)), l02.WHITE, msg="inside at %s, %s" % (x, y))
    for x, y in l02.OUTSIDE:
        test.assertColor(frame.gl(*l02.to_pixel(frame, x, y)), l02.SKY_BLUE, msg="outside at %s, %s" % (x, y))


def sample_step(frame):
    """A grid as fine, relative to the window, as the lessons' own at 1024 wide."""
    return max(2, frame.width * 8 // 1024)


def picture_03(test, frame, n):
    test.assertPicture(frame, l03.shape_triangles(frame.width, frame.height), lambda c: c, step=sample_step(frame))


def picture_04(test, frame, n):
    a = l04.angle_of_frame(n, 16)
    test.assertPicture(frame, l04.pyramid_triangles(a, frame.width, frame.height), lambda c: c,
                       step=sample_step(frame))


def picture_05(test, frame, n):
    a = max(0, n - 2) * 0.016 * l05.RATE
    test.assertPicture(frame, l05.heightmap_triangles(a, frame.width, frame.height), lambda t: l05.height_color(t[0]),
                       step=sample_step(frame))


# Lesson 06 turns only under the arrow keys: held for frames 2 to 4 of 40 ms.
HELD_06 = lambda n: {"Up", "Right"} if 2 <= n <= 4 else set()


def picture_06(test, frame, n):
    cube, pyramid = l06.angles(40, n, HELD_06)[0][n]
    l06.Lesson06().assertScene(frame, cube, pyramid, grid=max(4, frame.width // 64))


class model_size:
    """Lesson 07's model is written for the start size: it follows another
    size through its two module constants."""

    def __init__(self, frame):
        self.size = frame.width, frame.height

    def __enter__(self):
        self.saved = l07.WIDTH, l07.HEIGHT
        l07.WIDTH, l07.HEIGHT = self.size

    def __exit__(self, *exc):
        l07.WIDTH, l07.HEIGHT = self.saved


def picture_07(test, frame, n):
    with model_size(frame):
        l07.SceneTest().assertScene(frame, l07.Scene(n, 16))


def picture_08(test, frame, n):
    w, h = frame.width, frame.height
    # The sky follows the sun from the second frame on; the sun stays at
    # 45 degrees without the arrow keys.
    sky = l08.sky(math.pi / 4) if n > 1 else (0, 0, 0)
    for x, y in l08.SKY_POINTS:
        test.assertColor(frame.gl(x * w // 1024, y * h // 700), sky, msg="sky at %d, %d of 1024 by 700" % (x, y))
    seen = 0
    for name, (point, normal, colour) in l08.FACES.items():
        px, py = l08.to_pixel(point, l08.START_EYE, l08.START_LOOK, w, h)
        if 0 <= px < w and 0 <= py < h:  # a narrower window leaves some out
            test.assertColor(frame.gl(px, py), l08.lit(colour, normal, math.pi / 4), msg=name)
            seen += 1
    test.assertGreaterEqual(seen, 2)


def picture_09(test, frame, n):
    w, h = frame.width, frame.height
    # The ring's hole and its lit lower side lie on the middle column, at
    # heights in proportion to the window's.
    test.assertColor(frame.gl(w // 2, l09.HOLE[1] * h // 700), l09.BLACK, msg="the ring's hole")
    test.assertGreater(l09.patch_brightness(frame, w // 2, l09.LIT_UP[1][1] * h // 700), 10, "torus missing")
    for x, y in ((w - 1, h - 1), (w - 1, 0), (w - 5, h // 2)):
        test.assertColor(frame.gl(x, y), l09.BLACK, msg="background at %d, %d" % (x, y))
    # The overlay keeps the top left corner, the address the bottom left.
    top = l09.text_rows(frame, 0, min(w, 500), h - 70, h)
    test.assertAlmostEqual(l09.baseline(top, *l09.bands(top)[0]), h - 10 - 24, delta=2)
    test.assertAlmostEqual(l09.text_box(frame, 0, min(w, 500), h - 70, h)[0], 20, delta=3)
    l09.Lesson09().assertAddress(frame)


SKY_10 = None


def picture_10(test, frame, n):
    global SKY_10
    if SKY_10 is None:
        l10.Lesson10.setUpClass()
        SKY_10 = l10.Lesson10()
    # Turned round after the first frame, towards the spinning rings.
    view = l10.View() if n == 1 else l10.View(heading=180)
    SKY_10.assertSky(frame, view, step=max(6, frame.width * 24 // 1024), faces={"bk"} if n == 1 else {"ft"})
    # Below the rings, which are dark in places too.
    dark = [(x, y) for y in range(0, 60) for x in range(0, min(frame.width, 420))
            if close_enough(frame.gl(x, y), l10.TEXT_COLOUR)]
    test.assertGreater(len(dark), 300, "no address at the bottom left")
    test.assertLessEqual(abs(min(x for x, _ in dark) - 21), 3)
    test.assertLessEqual(abs(min(y for _, y in dark) - 20), 10)
    test.assertLess(max(y for _, y in dark), 50)


class Lesson:
    def __init__(self, title, profile, picture, escape_quits, animated, script="", step=16, prepare=None):
        self.title = title              # the window title, to find the window by
        self.profile = profile          # of the context, as the version line names it
        self.picture = picture
        self.escape_quits = escape_quits
        self.animated = animated        # consecutive frames differ without any event
        self.script = script            # more script lines, for the motion
        self.step = step
        self.prepare = prepare


LESSONS = {
    "lesson01_window": Lesson(l01.TITLE, "Compatibility", picture_01, escape_quits=False, animated=False),
    "lesson02_first_triangle": Lesson(l02.TITLE, "Compatibility", picture_02, escape_quits=False, animated=False),
    "lesson03_shaders": Lesson(l03.TITLE, "Core", picture_03, escape_quits=False, animated=False),
    "lesson04_going_3d": Lesson(l04.TITLE, "Core", picture_04, escape_quits=True, animated=True),
    "lesson05_indexed_drawing": Lesson(l05.TITLE, "Core", picture_05, escape_quits=True, animated=True),
    "lesson06_textures": Lesson(l06.TITLE, "Core", picture_06, escape_quits=True, animated=True,
                                script="step 40\nhold 2-4 Up\nhold 2-4 Right\n", step=40,
                                prepare=l06.stand_in_images),
    "lesson07_blending": Lesson(l07.TITLE, "Core", picture_07, escape_quits=True, animated=True,
                                prepare=l07.flat_images()),
    "lesson08_simple_lighting": Lesson(l08.TITLE, "Core", picture_08, escape_quits=True, animated=True,
                                       prepare=l08.plain_images),
    "lesson09_fonts_ortho": Lesson(l09.TITLE, "Core", picture_09, escape_quits=True, animated=True),
    "lesson10_skybox": Lesson(l10.TITLE, "Core", picture_10, escape_quits=True, animated=True,
                              script="motion 1 180 0\n"),
}


def lessons_to_run():
    one = os.environ.get("WINDOW_EVENTS_LESSON")
    if one:
        return [one]
    root = os.path.join(BUILD_DIR, "lessons")
    return sorted(n for n in os.listdir(root) if os.path.isfile(os.path.join(root, n, n)))


def log_kinds(run, first_line, last_line):
    """The log lines from one line to another, with their numbers and ticks cut off."""
    lines = run.log[run.log.index(first_line):run.log.index(last_line) + 1]
    return [re.sub(r" \d+ ticks \d+$| ticks \d+$| \d+ ticks \d+ wall .*$", "", l) for l in lines]


def frame_line(run, n):
    return next(l for l in run.log if l.startswith("frame %d " % n))


class WindowEvents(ShaderLessonTest):
    def run_each(self, case):
        for name in lessons_to_run():
            with self.subTest(lesson=name):
                self.assertIn(name, LESSONS, "no probes for " + name + " in this module's table")
                case(name, LESSONS[name])

    def run_lesson(self, lesson, name, script, interact):
        return run_lesson(name, lesson.script + script, prepare=lesson.prepare, interact=interact)

    def assertSize(self, frame, size):
        self.assertEqual((frame.width, frame.height), size, frame.path)

    def test_resized_small_and_large_size_zero_minimised_restored_then_closed(self):
        self.run_each(self.resize_case)

    def resize_case(self, name, lesson):
        shown = {}

        def interact(proc, display, run):
            window = x_window(display, re.escape(lesson.title))
            at_sync(run, "small")
            xdotool(display, "windowsize", "--sync", window, "320", "240")
            release(run, "small")
            at_sync(run, "large")
            xdotool(display, "windowmove", "--sync", window, "0", "0")
            xdotool(display, "windowsize", "--sync", window, "1280", "1024")
            release(run, "large")
            # Minimised: X has no window of size 0, the window is unmapped.
            at_sync(run, "hide")
            xdotool(display, "windowunmap", "--sync", window)
            release(run, "hide")
            at_sync(run, "show")
            xdotool(display, "windowmap", "--sync", window)
            release(run, "show")
            at_sync(run, "refocus")
            shown["after map"] = x_capture(display, window, os.path.join(run.outdir, "shown.ppm"))
            xdotool(display, "windowfocus", "--sync", window)
            release(run, "refocus")
            at_sync(run, "restore")
            xdotool(display, "windowsize", "--sync", window, "1024", "700")
            release(run, "restore")
            at_sync(run, "close")
            wm_close(display, window)
            release(run, "close")

        run = self.run_lesson(lesson, name, """
            save 1 6 9 12 13 16
            sync 5 small
            sync 8 large
            event 11 size_changed 0 0
            sync 12 hide
            event s2 size_changed 0 0
            sync s3 show
            sync s5 refocus
            sync 15 restore
            sync 17 close
        """, interact)
        self.assertCleanRun(run, lesson.profile)
        # The close is drained in the pass after the sync; that pass still renders.
        self.assertEqual(run.frame_count, 18)
        for n, size in ((1, (1024, 700)), (6, (320, 240)), (9, (1280, 1024)), (12, (1280, 1024)),
                        (13, (1280, 1024)), (16, (1024, 700))):
            with self.subTest(frame=n):
                self.assertSize(run.frames[n], size)
                # Frame 13 is the first after the focus came back.
                lesson.picture(self, run.frames[n], n if n <= 13 else n - 1)
        # Unmapped: the focus goes, the passes sleep; mapped again: the exposed
        # window shows the last frame again without a new one being drawn.
        self.assertEqual(log_kinds(run, "sync hide", frame_line(run, 13)),
                         ["sync hide", "focus lost", "sleep", "sleep", "sleep", "sync show", "inactive swap",
                          "sleep", "sleep", "sync refocus", "focus gained", "frame"])
        self.assertSize(shown["after map"], (1280, 1024))
        lesson.picture(self, shown["after map"], 12)

    def test_focus_lost_for_seconds_exposed_regained_without_a_jump_then_escape(self):
        self.run_each(self.focus_case)

    def focus_case(self, name, lesson):
        shown = {}

        def interact(proc, display, run):
            window = x_window(display, re.escape(lesson.title))
            at_sync(run, "lose")
            # Another client's window over part of this one takes the focus.
            with subprocess.Popen([XCOVER, "300", "300", "400", "300"], env={"DISPLAY": display},
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as cover:
                self.assertTrue(cover.stdout.readline().startswith("0x"))
                release(run, "lose")
                at_sync(run, "uncover")
            # Gone, it gives the focus back to the root, not to this window.
            release(run, "uncover")
            at_sync(run, "refocus")
            shown["after expose"] = x_capture(display, window, os.path.join(run.outdir, "shown.ppm"))
            xdotool(display, "windowfocus", "--sync", window)
            release(run, "refocus")
            at_sync(run, "escape")
            xdotool(display, "key", "Escape")
            release(run, "escape")
            if not lesson.escape_quits:
                at_sync(run, "close")
                self.assertIsNone(proc.poll(), "Escape ended " + name)
                wm_close(display, window)
                release(run, "close")

        script = """
            save 29 30 31 32
            sync 30 lose
            sync s8 uncover
            sync s10 refocus
            sync 40 escape
        """
        if not lesson.escape_quits:
            script += "sync 50 close\n"
        run = self.run_lesson(lesson, name, script, interact)
        self.assertCleanRun(run, lesson.profile)
        # Escape's quit is drained in the pass after the sync or, posted
        # behind SDL's end-of-poll marker, in the one after; either renders.
        self.assertIn(run.frame_count, (41, 42) if lesson.escape_quits else (51,))

        # Ten idle sleeps of 200 ms out of focus, an expose among them, no
        # frame until the focus comes back through X.
        self.assertEqual(log_kinds(run, frame_line(run, 30), frame_line(run, 31)),
                         ["frame", "sync lose", "focus lost"] + ["sleep"] * 8 + ["sync uncover", "inactive swap"] +
                         ["sleep"] * 2 + ["sync refocus", "focus gained", "frame"])
        self.assertEqual(run.ticks[31], run.ticks[30] + lesson.step + 10 * 200)
        self.assertSize(shown["after expose"], (1024, 700))
        lesson.picture(self, shown["after expose"], 30)

        frames = [run.frames[n] for n in (29, 30, 31, 32)]
        lesson.picture(self, frames[0], 29)
        lesson.picture(self, frames[2], 31)
        lesson.picture(self, frames[3], 31)
        same = [a.data == b.data for a, b in zip(frames, frames[1:])]
        if lesson.animated:
            # The first frame after the gain has an interval of 0: it repeats
            # one neighbour exactly and differs from the other by one step.
            self.assertFalse(same[0], "no animation between frames 29 and 30")
            self.assertEqual(same[1:].count(True), 1, "frames 30, 31, 32: a jump after the focus gain")
        else:
            self.assertEqual(same, [True, True, True])


if __name__ == "__main__":
    unittest.main()
