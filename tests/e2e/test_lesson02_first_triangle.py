import unittest

from lessonrun import LessonTest, run_lesson, x_window, xdotool, wm_close, frames_logged, wait_for

LESSON = "lesson02_first_triangle"
TITLE = "02.) First Triangle - Tutorial by Darvenic (www.darvenic.example)"
SKY_BLUE = (0, 128, 255)
WHITE = (255, 255, 255)

# Points in normalised device coordinates: inside the triangle (-0.4, 0.1),
# (0.4, 0.1), (0, 0.7) or the quad from (-0.2, -0.6) to (0.2, -0.1), or outside.
INSIDE = [(0.0, 0.3), (0.0, 0.66), (-0.35, 0.13), (0.35, 0.13),
          (0.0, -0.35), (-0.18, -0.12), (0.18, -0.58), (-0.18, -0.58), (0.18, -0.12)]
OUTSIDE = [(0.0, 0.75), (0.3, 0.4), (-0.3, 0.4), (0.0, 0.05), (-0.45, 0.12), (0.45, 0.12),
           (-0.23, -0.35), (0.23, -0.35), (0.0, -0.65), (0.0, -0.05), (-0.9, -0.9), (0.9, 0.9)]


def to_pixel(frame, x, y):
    return int((x + 1) / 2 * frame.width), int((y + 1) / 2 * frame.height)


class Lesson02(LessonTest):
    def assertShapes(self, frame):
        for x, y in INSIDE:
            self.assertColor(frame.gl(*to_pixel(frame, x, y)), WHITE, msg="inside at %s, %s" % (x, y))
        for x, y in OUTSIDE:
            self.assertColor(frame.gl(*to_pixel(frame, x, y)), SKY_BLUE, msg="outside at %s, %s" % (x, y))

    def test_triangle_and_quad_stretch_with_the_window(self):
        run = run_lesson(LESSON, """
            save 1 8 14
            resize 4 500 900
            resize 10 1260 400
            quit 14
        """)
        self.assertCleanRun(run, "Compatibility")
        self.assertEqual(set(run.titles.values()), {TITLE})
        for n, size in ((1, (1024, 700)), (8, (500, 900)), (14, (1260, 400))):
            self.assertEqual((run.frames[n].width, run.frames[n].height), size)
            self.assertShapes(run.frames[n])

    def test_escape_does_nothing_and_close_ends_with_0(self):
        def interact(proc, display, run):
            window = x_window(display, "02.) First Triangle")
            xdotool(display, "key", "--window", window, "Escape")
            frames = frames_logged(run.outdir)
            wait_for(lambda: frames_logged(run.outdir) > frames + 5)
            self.assertIsNone(proc.poll(), "Escape ended lesson 02")
            wm_close(display, window)
        run = run_lesson(LESSON, "key 1 Escape\n", interact=interact)
        self.assertCleanRun(run, "Compatibility")


if __name__ == "__main__":
    unittest.main()
