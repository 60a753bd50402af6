"""A long run of one lesson (SOAK_LESSON) with the deterministic clock:
10,000 frames without growth of resident memory and without a GL error."""
import os
import unittest

from lessonrun import LessonTest, run_lesson

FRAMES = 10000
ALLOWED_GROWTH_KIB = 256


class Soak(LessonTest):
    def test_ten_thousand_frames_hold_memory_and_raise_no_gl_error(self):
        lesson = os.environ["SOAK_LESSON"]
        # Lessons with a walking camera walk and turn the whole time, so that
        # every path of the frame is taken.
        run = run_lesson(lesson, """
            hold 200-9000 W
            hold 300-9500 A
            hold 100-9900 Left
            hold 100-5000 Up
            motion 500 40 10
            rss 100 %d
            quit %d
        """ % (FRAMES, FRAMES), timeout=1800)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, "")
        self.assertEqual(run.frame_count, FRAMES + 1)
        growth = run.rss[FRAMES] - run.rss[100]
        self.assertLessEqual(growth, ALLOWED_GROWTH_KIB,
                             "%s grew by %d KiB from frame 100 to %d" % (lesson, growth, FRAMES))


if __name__ == "__main__":
    unittest.main()
