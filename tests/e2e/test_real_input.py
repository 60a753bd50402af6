"""Keys and the mouse through the real X server (XTest, as a user's devices
would send them), so that SDL's translation is covered: each input gives the
same frames as the harness's scripted input."""
import time
import unittest

from lessonrun import LessonTest, at_sync, release, run_lesson, wm_close, x_title, x_window, xdotool, frames_logged, wait_for


def through_x(title_part, steps, last_saved=0):
    """An interact callback: at each sync point, send the X input, then go on.
    After the last one, wait a few frames, and past the last frame the script
    saves, then close the window."""
    def interact(proc, display, run):
        window = x_window(display, title_part)
        for name, args in steps:
            at_sync(run, name)
            if args:
                xdotool(display, *args)
                time.sleep(0.3)  # let the X server deliver it before the next pass
            release(run, name)
        frames = frames_logged(run.outdir)
        wait_for(lambda: frames_logged(run.outdir) > max(frames + 3, last_saved))
        run.x_title_seen = x_title(display, window)
        wm_close(display, window)
    return interact


class RealInput(LessonTest):
    def assertSameFrame(self, a, b):
        self.assertEqual((a.width, a.height), (b.width, b.height))
        self.assertEqual(a.data, b.data, "the frames through X and through the harness differ")

    def test_key_down_hook_f2_shows_the_frame_rate_title(self):
        run = run_lesson("lesson04_going_3d", "sync 3 f2\n", interact=through_x("04.)", [("f2", ["key", "F2"])]))
        self.assertCleanRun(run, "Core")
        self.assertRegex(run.titles[4], r"^FPS: \d+, V-Sync: On$")
        self.assertEqual(run.x_title_seen, run.titles[run.frame_count])

    def test_held_key_walks_as_the_scripted_hold_does(self):
        script = "save 41\nsync 5 down\nsync 40 up\n"
        run = run_lesson("lesson07_blending", script, interact=through_x(
            "07.)", [("down", ["keydown", "w"]), ("up", ["keyup", "w"])], last_saved=41))
        self.assertCleanRun(run, "Core")
        scripted = run_lesson("lesson07_blending", "hold 6-40 W\nsave 41\nquit 41\n")
        self.assertSameFrame(run.frames[41], scripted.frames[41])
        start = run_lesson("lesson07_blending", "save 41\nquit 41\n")
        self.assertNotEqual(start.frames[41].data, run.frames[41].data, "W through X did not walk")

    def test_relative_mouse_motion_turns_as_the_scripted_motion_does(self):
        script = "save 12\nsync 5 turn\n"
        run = run_lesson("lesson10_skybox", script, interact=through_x(
            "10.)", [("turn", ["mousemove_relative", "--", "120", "0"])], last_saved=12))
        self.assertCleanRun(run, "Core")
        scripted = run_lesson("lesson10_skybox", "motion 5 120 0\nsave 12\nquit 12\n")
        self.assertSameFrame(run.frames[12], scripted.frames[12])


if __name__ == "__main__":
    unittest.main()
