"""docs/images/ holds what today's code draws: every gallery frame rendered
again and compared with the committed picture, pixel for pixel."""
import os
import sys
import unittest

from lessonrun import LessonTest, image_texels

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import gallery  # noqa: E402


@unittest.skipUnless(gallery.ON_X86_64, gallery.NOT_X86_64)
class Gallery(LessonTest):
    def test_every_picture_is_the_frame_that_the_lesson_draws_today(self):
        # Exact: a change of one level in a few pixels (a grid value of lesson
        # 05) is a change of the lesson that the picture must follow.
        for lesson in sorted(gallery.SHOTS):
            with self.subTest(lesson):
                path = os.path.join(gallery.IMAGES, lesson + ".png")
                width, height, bottom_up = image_texels(path)
                stride = width * 3
                pixels = b"".join(bottom_up[y * stride:(y + 1) * stride] for y in reversed(range(height)))
                frame = gallery.shot(lesson)
                self.assertEqual((frame.width, frame.height), (width, height), path)
                differ = [i for i in range(0, len(pixels), 3) if pixels[i:i + 3] != frame.data[i:i + 3]]
                if differ:
                    worst = max(abs(a - b) for a, b in zip(pixels, frame.data))
                    self.fail("%s: %d pixels differ from %s (channels off by up to %d), the first at %s; "
                              "scripts/make-gallery.sh regenerates it; the frame is %s"
                              % (lesson, len(differ), os.path.relpath(path, os.path.join(gallery.IMAGES, "..", "..")), worst,
                                 divmod(differ[0] // 3, width)[::-1], frame.path))


if __name__ == "__main__":
    unittest.main()
