import unittest

import scene
from lessonrun import run_lesson
from shader_lesson import ShaderLessonTest

LESSON = "lesson03_shaders"
TITLE = "03.) Shaders Are Coming - Tutorial by Darvenic (www.darvenic.example)"

RED, GREEN, BLUE = (1, 0, 0), (0, 1, 0), (0, 0, 1)
CYAN, BLACK, YELLOW = (0, 1, 1), (0, 0, 0), (1, 1, 0)

# Normalised device coordinates with their colours; the quad's strip as
# its two triangles (top left, bottom left, top right, bottom right).
TRIANGLE = [((-0.4, 0.1, 0), RED), ((0.4, 0.1, 0), GREEN), ((0.0, 0.7, 0), BLUE)]
QUAD = [((-0.2, -0.1, 0), RED), ((-0.2, -0.6, 0), CYAN), ((0.2, -0.1, 0), BLACK), ((0.2, -0.6, 0), YELLOW)]
SHAPES = TRIANGLE + [QUAD[0], QUAD[1], QUAD[2], QUAD[2], QUAD[1], QUAD[3]]


def shape_triangles(width, height):
    return scene.triangles(scene.identity(), [p for p, _ in SHAPES], [c for _, c in SHAPES], width, height)


class Lesson03(ShaderLessonTest):
    LESSON = LESSON
    # Nothing is looked up without a program: drawing with none raises no error.
    UNLINKED_FRAME_ERRORS = []

    def assertShapes(self, frame):
        tris = shape_triangles(frame.width, frame.height)
        self.assertPicture(frame, tris, lambda color: color)
        # Next to each corner its own vertex colour, a little mixed with the others.
        for t in tris:
            for corner in range(3):
                (cx, cy), others = t.points[corner], [t.points[k] for k in range(3) if k != corner]
                x = cx + 0.1 * (sum(o[0] for o in others) / 2 - cx)
                y = cy + 0.1 * (sum(o[1] for o in others) / 2 - cy)
                want = tuple(scene.to_byte(c) for c in t.interpolate(int(x) + 0.5, int(y) + 0.5))
                near = t.attributes[corner]
                self.assertTrue(all(abs(w - 255 * n) < 40 for w, n in zip(want, near)))
                self.assertColor(frame.gl(int(x), int(y)), want, msg="near %s in %s" % (near, frame.path))

    def test_clean_run_draws_the_coloured_shapes_stretched_with_the_window(self):
        run = run_lesson(LESSON, """
            save 1 8
            resize 3 600 900
            quit 8
        """)
        self.assertCleanRun(run, "Core")
        self.assertEqual(set(run.titles.values()), {TITLE})
        self.assertEqual((run.frames[1].width, run.frames[1].height), (1024, 700))
        self.assertEqual((run.frames[8].width, run.frames[8].height), (600, 900))
        self.assertShapes(run.frames[1])
        self.assertShapes(run.frames[8])

    def test_escape_does_nothing(self):
        run = run_lesson(LESSON, "key 2 Escape\nkey 3 Escape repeat\nquit 10\n")
        self.assertCleanRun(run, "Core")
        self.assertEqual(run.frame_count, 11)

    def test_bad_shader_files_are_reported_and_the_program_runs_on(self):
        self.check_bad_input()


if __name__ == "__main__":
    unittest.main()
