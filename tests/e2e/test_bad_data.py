"""Every data file of one lesson (BAD_DATA_LESSON) missing or broken.

For each case the program writes exactly the loaders' messages (besides the
GL error reports that the broken objects cause later), keeps presenting
frames, and ends with exit code 0 when it is told to quit."""
import concurrent.futures
import os
import random
import re
import shutil
import unittest

from images import png
from lessonrun import BUILD_DIR, LessonTest, run_lesson, stop_runs

GL_ERROR = re.compile(r"^(InitScene|RenderScene) - OpenGL Error: 0x[0-9a-f]+$")
SYNTAX_ERROR = "#version 330\nvoid main()\n{\n\tthis is not GLSL\n}\n"
NO_MAIN = "#version 330\nvoid notMain()\n{\n}\n"  # compiles, fails to link
FRAMES = 5


def checker(x, y):
    v = 230 if (x // 8 + y // 8) % 2 else 40
    return (v, 255 - v, 128, 200)


def data_files(lesson):
    root = os.path.join(BUILD_DIR, "lessons", lesson)
    files = []
    for base, _, names in os.walk(os.path.join(root, "data")):
        for n in names:
            files.append(os.path.relpath(os.path.join(base, n), root))
    return sorted(files)


def missing_message(path):
    if path.endswith((".vert", ".frag")):
        return "Could not load file " + path
    if path.endswith(".otf"):
        return "Could not load font: " + path
    if path.endswith(".jpg"):
        return "Failed to load texture file: " + path
    return None  # read by nobody (a licence)


def write(path, content):
    mode = "wb" if isinstance(content, bytes) else "w"
    with open(path, mode) as f:
        f.write(content)


def cases(lesson):
    """(name, prepare(workdir), expected messages, shader that fails to compile or None)."""
    files = data_files(lesson)
    everything = [m for m in map(missing_message, files) if m]
    yield "no data folder", lambda d: shutil.rmtree(os.path.join(d, "data"), ignore_errors=True), everything, None
    for path in files:
        message = missing_message(path)
        if message is None:
            continue
        yield "missing " + path, lambda d, p=path: os.remove(os.path.join(d, p)), [message], None
        if path.endswith((".vert", ".frag")):
            yield ("syntax error in " + path, lambda d, p=path: write(os.path.join(d, p), SYNTAX_ERROR),
                   [], path)
            yield "link error through " + path, lambda d, p=path: write(os.path.join(d, p), NO_MAIN), [], None
        elif path.endswith(".jpg"):
            def truncate(d, p=path):
                full = os.path.join(d, p)
                with open(full, "rb") as f:
                    data = f.read()
                write(full, data[:len(data) // 2])
            # A truncated JPEG still decodes (the lost part comes out grey).
            yield "half of " + path, truncate, [], None
            rnd = random.Random(path)
            yield ("random bytes as " + path,
                   lambda d, p=path: write(os.path.join(d, p), bytes(rnd.randrange(256) for _ in range(4096))),
                   ["Failed to load texture file: " + path], None)
            yield ("RGBA PNG as " + path,
                   lambda d, p=path: write(os.path.join(d, p), png(64, 32, 4, checker)), [], None)
            yield ("grey PNG as " + path,
                   lambda d, p=path: write(os.path.join(d, p), png(30, 20, 1, checker)), [], None)
        elif path.endswith(".otf"):
            yield ("not a font as " + path, lambda d, p=path: write(os.path.join(d, p), "not a font\n" * 50),
                   ["Could not load font: " + path], None)


class BadData(LessonTest):
    def check(self, name, run, expected, failing_shader):
        where = "%s: %s\nstderr:\n%s" % (os.environ["BAD_DATA_LESSON"], name, run.stderr)
        self.assertEqual(run.returncode, 0, where)
        self.assertEqual(run.frame_count, FRAMES + 1, where)
        out = run.stdout_lines
        self.assertEqual(out[0], "Starting Application", where)
        self.assertTrue(out[1].startswith("OpenGL Version: "), where)
        self.assertTrue(set(out[2:]) <= {"Initialized scene with no errors"}, where)

        messages = []
        lines = run.stderr_lines
        i = 0
        compiled_failures = 0
        while i < len(lines):
            line = lines[i]
            if GL_ERROR.match(line):
                i += 1
            elif failing_shader and line == "Could not compile shader from file " + failing_shader:
                self.assertEqual(lines[i + 1], "OpenGL Shader Info Log:", where)
                i += 2
                log = []
                while i < len(lines) and not GL_ERROR.match(lines[i]) and not lines[i].startswith(
                        ("Could not ", "Failed to load texture file: ")):
                    log.append(lines[i])
                    i += 1
                self.assertTrue(any("error" in l for l in log), where)
                compiled_failures += 1
            else:
                messages.append(line)
                i += 1
        self.assertEqual(sorted(messages), sorted(expected), where)
        if failing_shader:
            self.assertEqual(compiled_failures, 1, where)

    def test_every_data_file_missing_or_broken(self):
        lesson = os.environ["BAD_DATA_LESSON"]
        todo = list(cases(lesson))
        self.assertTrue(todo)
        script = "save %d\nquit %d\n" % (FRAMES, FRAMES)
        pool = concurrent.futures.ThreadPoolExecutor(max_workers=6)
        try:
            runs = {pool.submit(run_lesson, lesson, script, prepare, timeout=300): (name, expected, shader)
                    for name, prepare, expected, shader in todo}
            for future in concurrent.futures.as_completed(runs):
                name, expected, shader = runs[future]
                with self.subTest(case=name):
                    self.check(name, future.result(), expected, shader)
        except BaseException:
            # Ended early (Ctrl-C, say): no queued run starts, and the
            # running ones end now, not after the test has given up its folder.
            stop_runs()
            raise
        finally:
            pool.shutdown(cancel_futures=True)


if __name__ == "__main__":
    unittest.main()
