import unittest

from lessonrun import LessonTest, close_enough, run_lesson, x_window, x_title, xdotool, wm_close, frames_logged, wait_for

LESSON = "lesson01_window"
TITLE = "01.) Creating OpenGL 3.3 Window - Tutorial by Darvenic (www.darvenic.example)"
SKY_BLUE = (0, 128, 255)


class Lesson01(LessonTest):
    def assertAllBlue(self, frame):
        off = frame.count(lambda p: not close_enough(p, SKY_BLUE), step=3)
        self.assertEqual(off, 0, "pixels that are not sky blue in " + frame.path)

    def test_clean_run_is_sky_blue_everywhere_also_after_resizing(self):
        run = run_lesson(LESSON, """
            save 1 8 14
            resize 4 640 480
            resize 10 1200 900
            quit 14
        """)
        self.assertCleanRun(run, "Compatibility")
        self.assertEqual(set(run.titles.values()), {TITLE})
        for n, size in ((1, (1024, 700)), (8, (640, 480)), (14, (1200, 900))):
            self.assertEqual((run.frames[n].width, run.frames[n].height), size)
            self.assertAllBlue(run.frames[n])
        # The pass that drains the quit still renders its frame.
        self.assertEqual(run.frame_count, 15)

    def test_escape_does_nothing(self):
        run = run_lesson(LESSON, "key 2 Escape\nkey 3 Escape repeat\nquit 10\n")
        self.assertCleanRun(run, "Compatibility")
        self.assertEqual(run.frame_count, 11)

    def test_real_x_title_escape_and_window_manager_close(self):
        def interact(proc, display, run):
            window = x_window(display, "01.) Creating")
            self.assertEqual(x_title(display, window), TITLE)
            xdotool(display, "key", "--window", window, "Escape")
            frames = frames_logged(run.outdir)
            wait_for(lambda: frames_logged(run.outdir) > frames + 5)
            self.assertIsNone(proc.poll(), "Escape ended lesson 01")
            wm_close(display, window)
        run = run_lesson(LESSON, "", interact=interact)
        self.assertCleanRun(run, "Compatibility")


if __name__ == "__main__":
    unittest.main()
