"""The shell's start-up failures and event handling, seen through lessons 01 and 02."""
import re
import unittest

from lessonrun import LessonTest, run_lesson
from test_lesson02_first_triangle import INSIDE, OUTSIDE, to_pixel, SKY_BLUE, WHITE


class SetUpFailures(LessonTest):
    def test_no_x_server_gives_the_context_error_and_exit_code_1(self):
        run = run_lesson("lesson01_window", display=False, preload=False)
        self.assertEqual(run.stdout, "Starting Application\n")
        self.assertEqual(run.stderr, "Error creating OpenGL Context\n")
        self.assertEqual(run.returncode, 1)

    def test_no_display_at_all_falls_back_to_egl_where_glew_fails(self):
        # Without any display SDL picks its offscreen EGL driver, on which
        # Debian's GLEW (built for GLX) cannot load its entry points.
        run = run_lesson("lesson02_first_triangle", display=False, preload=False,
                         env={"SDL_VIDEODRIVER": None})
        lines = run.stdout_lines
        self.assertEqual(len(lines), 2, run.stdout)
        self.assertEqual(lines[0], "Starting Application")
        self.assertRegex(lines[1], r"^OpenGL Version: \S")
        self.assertEqual(run.stderr, "Couldn't initialize GLEW!\n")
        self.assertEqual(run.returncode, 1)

    def test_a_failed_sdl_start_is_the_context_error_even_if_video_would_start_later(self):
        # SDL_CreateWindow would start video by itself, with the default
        # attributes: the program must not run on with a context it did not ask for.
        run = run_lesson("lesson03_shaders", "failinit\n")
        self.assertEqual(run.stdout, "Starting Application\n")
        self.assertEqual(run.stderr, "Error creating OpenGL Context\n")
        self.assertEqual(run.returncode, 1)


class EventHandling(LessonTest):
    def test_focus_loss_sleeps_exposes_present_again_and_focus_gain_resumes(self):
        run = run_lesson("lesson01_window", """
            event 5 focus_lost
            event s3 exposed
            event s6 focus_gained
            quit 8
        """)
        self.assertCleanRun(run, "Compatibility")
        after = run.log[run.log.index(next(l for l in run.log if l.startswith("frame 5 "))) + 1:]
        kinds = [re.sub(r" \d+ ticks.*| ticks.*", "", l) for l in after]
        # While inactive: six 200 ms sleeps, one re-presentation on expose,
        # and no frame until the focus comes back.
        self.assertEqual(kinds[:9], ["focus lost", "sleep", "sleep", "sleep", "inactive swap", "sleep",
                                     "sleep", "sleep", "focus gained"])
        self.assertEqual(run.ticks[6], run.ticks[5] + 16 + 6 * 200)
        self.assertEqual(run.frame_count, 9)

    def test_quit_drained_with_other_events_still_handles_them_and_renders(self):
        # A size event of 0 by 0 (a minimised window) and the quit come in one
        # drain: the program neither stops nor asserts, and draws one more frame
        # with the viewport of the window's real size.
        run = run_lesson("lesson02_first_triangle", """
            event 3 size_changed 0 0
            quit 3
            save 4
        """)
        self.assertCleanRun(run, "Compatibility")
        self.assertEqual(run.frame_count, 4)
        frame = run.frames[4]
        for x, y in INSIDE:
            self.assertColor(frame.gl(*to_pixel(frame, x, y)), WHITE)
        for x, y in OUTSIDE:
            self.assertColor(frame.gl(*to_pixel(frame, x, y)), SKY_BLUE)


if __name__ == "__main__":
    unittest.main()
