import math
import os
import unittest

import scene
from lessonrun import run_lesson, wait_for, x_window, x_title
from shader_lesson import ShaderLessonTest

LESSON = "lesson04_going_3d"
TITLE = "04.) Going 3D With Transformations - Tutorial by Darvenic (www.darvenic.example)"

RED, GREEN, BLUE = (1, 0, 0), (0, 1, 0), (0, 0, 1)
APEX = (0, 5, 0)
# Side triangles front, back, left, right, each starting at the red apex.
PYRAMID = [
    (APEX, RED), ((-3, 0, 3), GREEN), ((3, 0, 3), BLUE),
    (APEX, RED), ((3, 0, -3), GREEN), ((-3, 0, -3), BLUE),
    (APEX, RED), ((-3, 0, -3), BLUE), ((-3, 0, 3), GREEN),
    (APEX, RED), ((3, 0, 3), BLUE), ((3, 0, -3), GREEN),
]
RATE = 2.0943952  # radians per second
X, Y, Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)


def model_views(a):
    """The five model-view matrices at angle a."""
    v = scene.look_at((0, 15, 40), (0, 0, 0), (0, 1, 0))
    s = math.sin(a)
    below = scene.scale(scene.translate(v, (0, -10, 0)), 1.5 + 0.5 * s)
    return [
        scene.rotate(v, a, Y),
        scene.translate(v, (-20, 10 * s, 0)),
        scene.translate(v, (20, -10 * s, 0)),
        scene.rotate(scene.translate(v, (20 * s, 10, 0)), a, X),
        scene.rotate(scene.rotate(scene.rotate(below, a, X), a, Y), a, Z),
    ]


def pyramid_triangles(a, width, height):
    projection = scene.shell_projection(width, height)
    tris = []
    for mv in model_views(a):
        tris += scene.triangles(scene.mul(projection, mv), [p for p, _ in PYRAMID], [c for _, c in PYRAMID],
                                width, height)
    return tris


def angle_of_frame(n, step_ms):
    # The first frame after the focus gain has an interval of 0, and a frame
    # draws with the angle that the frames before it reached.
    return max(0, n - 2) * step_ms / 1000 * RATE


def fps(value, vsync):
    return "FPS: %d, V-Sync: %s" % (value, vsync)


class Lesson04(ShaderLessonTest):
    LESSON = LESSON

    def test_pyramids_stand_in_place_at_angle_0_and_move_at_120_degrees_per_second(self):
        # 250 ms a frame: 30 degrees from one frame to the next.
        run = run_lesson(LESSON, """
            step 250
            save 1 2 5 9 14
            quit 14
        """)
        self.assertCleanRun(run, "Core")
        self.assertEqual(set(run.titles.values()), {TITLE})
        for n in (1, 2, 5, 9, 14):
            with self.subTest(frame=n):
                frame = run.frames[n]
                a = angle_of_frame(n, 250)
                self.assertPicture(frame, pyramid_triangles(a, frame.width, frame.height), lambda c: c)
        # 90 degrees on: the side pyramids have left their places of angle 0.
        first, later = run.frames[1], run.frames[5]
        self.assertNotEqual(first.data, later.data)

    def test_f2_shows_the_frame_rate_f3_switches_v_sync_f2_restores_the_title(self):
        run = run_lesson(LESSON, """
            key 3 F2
            key 5 A
            key 6 F1
            key 66 F3
            key 70 F2
            key 72 F2
            key 72 F2
            key 74 F3 repeat
            key 75 F2
            quit 77
        """)
        self.assertCleanRun(run, "Core")
        # The 16 ms clock closes its first one-second window at frame 64,
        # with the 63 frames before it.
        expected = {}
        for n in range(1, 79):
            if n <= 3 or 71 <= n <= 75:
                expected[n] = TITLE
            elif n <= 63:
                expected[n] = fps(0, "On")
            elif n <= 66 or n >= 76:
                expected[n] = fps(63, "On")
            else:
                expected[n] = fps(63, "Off")
        self.assertEqual(run.titles, expected)

    def test_f2_while_inactive_restores_the_title_at_once_and_the_rate_waits_for_frames(self):
        seen = {}

        def interact(proc, display, run):
            window = x_window(display, "04.) Going 3D")

            def after_sleep(n):
                def slept():
                    path = os.path.join(run.outdir, "frames.log")
                    if not os.path.exists(path):
                        return False
                    with open(path) as f:
                        return any(l.startswith("sleep %d " % n) for l in f)
                wait_for(slept)
            after_sleep(10)
            seen["off"] = x_title(display, window)
            after_sleep(1600)
            seen["on"] = x_title(display, window)

        run = run_lesson(LESSON, """
            key 2 F2
            event 4 focus_lost
            key s2 F2
            key s1500 F2
            event s3000 focus_gained
            quit 6
        """, interact=interact)
        self.assertCleanRun(run, "Core")
        self.assertEqual(seen, {"off": TITLE, "on": TITLE})
        self.assertEqual(run.titles[4], fps(0, "On"))
        # The first frame after the pause closes a one-second window with the
        # four frames counted before it.
        self.assertEqual(run.titles[5], fps(4, "On"))

    def test_escape_ends_with_exit_code_0(self):
        run = run_lesson(LESSON, "key 5 Escape\n")
        self.assertCleanRun(run, "Core")
        # The quit that Escape posts is drained in that pass or, behind SDL's
        # end-of-poll marker, in the next one; either pass still renders.
        self.assertIn(run.frame_count, (6, 7))

    def test_bad_shader_files_are_reported_and_the_program_runs_on(self):
        self.check_bad_input()


if __name__ == "__main__":
    unittest.main()
