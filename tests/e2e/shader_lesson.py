"""Assertions shared by the end-to-end tests of the lessons that load a shader pair."""
import os
import re

import scene
from lessonrun import LessonTest, run_lesson

BLACK = (0, 0, 0)

# Compiles in no GLSL version: the brace of main is never closed.
BROKEN_SHADER = "#version 330 core\nvoid main()\n{\n"

COMPILE_LOG_LINE = r"^\d+:\d+\(\d+\): error: .+$"


def missing(name):
    def prepare(workdir):
        os.remove(os.path.join(workdir, "data", "shaders", name))
    return prepare


def broken(name):
    def prepare(workdir):
        with open(os.path.join(workdir, "data", "shaders", name), "w") as f:
            f.write(BROKEN_SHADER)
    return prepare


def both(*steps):
    def prepare(workdir):
        for step in steps:
            step(workdir)
    return prepare


class ShaderLessonTest(LessonTest):
    LESSON = None

    def assertPicture(self, frame, tris, color_of, step=8, min_surface=200):
        """Every sampled pixel that the scene decides matches it: the clear
        colour where nothing is drawn, else color_of(interpolated attributes)."""
        wrong = []
        surface = 0
        for py in range(step // 2, frame.height, step):
            for px in range(step // 2, frame.width, step):
                e = scene.expected_at(tris, px, py)
                if e is None:
                    continue
                if e[0] == "background":
                    want = BLACK
                else:
                    want = tuple(scene.to_byte(c) for c in color_of(e[1]))
                    surface += 1
                got = frame.gl(px, py)
                if not all(abs(int(a) - int(b)) <= 3 for a, b in zip(got, want)):
                    wrong.append(((px, py), got, want))
        self.assertEqual(wrong[:10], [], "%d pixels differ in %s (pixel, got, expected)" % (len(wrong), frame.path))
        self.assertGreaterEqual(surface, min_surface, "too few pixels of the shapes were checked")

    def assertShaderMessages(self, stderr_lines, messages):
        """The load and compile messages, in order, with the driver's log."""
        i = 0
        for kind, path in messages:
            if kind == "missing":
                self.assertEqual(stderr_lines[i], "Could not load file " + path)
                i += 1
            else:
                self.assertEqual(stderr_lines[i], "Could not compile shader from file " + path)
                self.assertEqual(stderr_lines[i + 1], "OpenGL Shader Info Log:")
                i += 2
                self.assertRegex(stderr_lines[i], COMPILE_LOG_LINE)
                while i < len(stderr_lines) and re.match(COMPILE_LOG_LINE, stderr_lines[i]):
                    i += 1
                # The log ends with its own newline, then the message's.
                self.assertEqual(stderr_lines[i], "")
                i += 1
        return stderr_lines[i:]

    # (name, prepare, messages, whether the program still links)
    BAD_INPUT = [
        ("vertex shader missing", missing("shader.vert"), [("missing", "data/shaders/shader.vert")], True),
        ("fragment shader missing", missing("shader.frag"), [("missing", "data/shaders/shader.frag")], True),
        ("vertex shader syntax error", broken("shader.vert"), [("compile", "data/shaders/shader.vert")], True),
        ("fragment shader syntax error", broken("shader.frag"), [("compile", "data/shaders/shader.frag")], True),
        ("both missing", both(missing("shader.vert"), missing("shader.frag")),
         [("missing", "data/shaders/shader.vert"), ("missing", "data/shaders/shader.frag")], False),
        ("both broken", both(broken("shader.vert"), broken("shader.frag")),
         [("compile", "data/shaders/shader.vert"), ("compile", "data/shaders/shader.frag")], False),
    ]

    # The GL error lines that a frame without a linked program leaves; the
    # lessons that look uniforms up raise an invalid operation every frame.
    UNLINKED_FRAME_ERRORS = ["RenderScene - OpenGL Error: 0x502"]

    def check_bad_input(self):
        """Each bad shader pair: the messages, the program runs on and draws
        its frames (at least the clear colour) and ends with exit code 0."""
        frames = 6
        for name, prepare, messages, links in self.BAD_INPUT:
            with self.subTest(name):
                run = run_lesson(self.LESSON, "save %d\nquit %d\n" % (frames, frames - 1), prepare=prepare)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertEqual(run.stdout_lines[0], "Starting Application")
                self.assertEqual(run.stdout_lines[2:], ["Initialized scene with no errors"])
                rest = self.assertShaderMessages(run.stderr_lines, messages)
                per_frame = [] if links else self.UNLINKED_FRAME_ERRORS
                self.assertEqual(rest, per_frame * frames)
                self.assertEqual(run.frame_count, frames)
                frame = run.frames[frames]
                for x, y in ((2, 2), (frame.width - 3, 2), (2, frame.height - 3), (frame.width - 3, frame.height - 3)):
                    self.assertColor(frame.gl(x, y), BLACK, msg="corner %d, %d" % (x, y))
