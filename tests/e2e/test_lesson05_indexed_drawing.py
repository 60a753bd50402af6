import os
import unittest

import scene
from lessonrun import run_lesson
from shader_lesson import ShaderLessonTest

LESSON = "lesson05_indexed_drawing"
TITLE = "05.) Indexed Drawing - Tutorial by Darvenic (www.darvenic.example)"

HEIGHTS = [[4, 2, 3, 1], [3, 5, 8, 2], [7, 10, 12, 6], [4, 6, 8, 3]]
RATE = 0.5235988  # radians per second


def vertex(i):
    r, c = divmod(i, 4)
    return (c * 40 / 3 - 20, HEIGHTS[r][c], r * 40 / 3 - 20)


def strip_triangles():
    """The 18 triangles of the three strips between neighbouring rows."""
    tris = []
    for row in range(3):
        strip = [i for c in range(4) for i in (row * 4 + c, row * 4 + 4 + c)]
        tris += [strip[k:k + 3] for k in range(6)]
    return tris


def height_color(t):
    """What the lesson's shaders make of a height scaled to 0..1."""
    t = min(1.0, max(0.0, t))
    low, middle, high = (0, 0, 1), (0, 1, 0), (1, 0, 0)
    a, b, f = (low, middle, t * 2) if t < 0.5 else (middle, high, t * 2 - 1)
    return tuple(x + (y - x) * f for x, y in zip(a, b))


def heightmap_triangles(angle, width, height):
    mv = scene.rotate(scene.look_at((0, 60, 30), (0, 0, 0), (0, 1, 0)), angle, (0, 1, 0))
    mvp = scene.mul(scene.shell_projection(width, height), mv)
    positions = [vertex(i) for t in strip_triangles() for i in t]
    return scene.triangles(mvp, positions, [((p[1] - 1) / 11,) for p in positions], width, height)


# Seen straight from above in normalised device coordinates, every vertex
# white; a vertex fetched for the restart index would fly to a far corner.
TOP_DOWN_VERT = """#version 330 core
layout (location = 0) in vec3 inPosition;
void main()
{
	if (gl_VertexID >= 16)
		gl_Position = vec4(0.95, 0.95, 0.0, 1.0);
	else
		gl_Position = vec4(inPosition.x / 25.0, -inPosition.z / 25.0, 0.0, 1.0);
}
"""
WHITE_FRAG = """#version 330 core
out vec4 outputColor;
void main() { outputColor = vec4(1.0); }
"""


class Lesson05(ShaderLessonTest):
    LESSON = LESSON

    def test_grid_is_seen_from_above_coloured_by_height_and_turns_at_30_degrees_per_second(self):
        # 500 ms a frame: 15 degrees from one frame to the next.
        run = run_lesson(LESSON, """
            step 500
            save 1 4 8 20
            quit 20
        """)
        self.assertCleanRun(run, "Core")
        self.assertEqual(set(run.titles.values()), {TITLE})
        for n in (1, 4, 8, 20):
            with self.subTest(frame=n):
                frame = run.frames[n]
                a = max(0, n - 2) * 0.5 * RATE
                self.assertPicture(frame, heightmap_triangles(a, frame.width, frame.height),
                                   lambda t: height_color(t[0]))
        # At angle 0 the far row (z = -20) is at the top and the peak (height 12,
        # row 2) on the near half, in red.
        frame = run.frames[1]
        mvp = scene.mul(scene.shell_projection(frame.width, frame.height),
                        scene.look_at((0, 60, 30), (0, 0, 0), (0, 1, 0)))

        def window(p):
            x, y, _, w = scene.apply(mvp, p)
            return (x / w + 1) / 2 * frame.width, (y / w + 1) / 2 * frame.height
        far, centre, peak = window(vertex(1)), window((0, 6, 0)), window(vertex(10))
        self.assertGreater(far[1], centre[1])
        self.assertLess(peak[1], centre[1])
        self.assertColor(frame.gl(int(peak[0]), int(peak[1]) + 2), (255, 0, 0), tolerance=12)

    def test_strips_restart_without_joining_and_cover_the_whole_grid(self):
        def prepare(workdir):
            for name, text in (("shader.vert", TOP_DOWN_VERT), ("shader.frag", WHITE_FRAG)):
                with open(os.path.join(workdir, "data", "shaders", name), "w") as f:
                    f.write(text)
        run = run_lesson(LESSON, "save 1\nquit 1\n", prepare=prepare)
        self.assertCleanRun(run, "Core")
        frame = run.frames[1]
        positions = [(vertex(i)[0] / 25, -vertex(i)[2] / 25, 0, 1) for t in strip_triangles() for i in t]
        tris = [scene.Triangle(positions[k:k + 3], [(1,)] * 3, frame.width, frame.height)
                for k in range(0, len(positions), 3)]
        self.assertPicture(frame, tris, lambda white: (1, 1, 1), step=6)

    def test_escape_ends_with_exit_code_0(self):
        run = run_lesson(LESSON, "key 5 Escape\n")
        self.assertCleanRun(run, "Core")
        self.assertIn(run.frame_count, (6, 7))

    def test_bad_shader_files_are_reported_and_the_program_runs_on(self):
        self.check_bad_input()


if __name__ == "__main__":
    unittest.main()
