#!/usr/bin/env python3
"""Saves one deterministic frame of every built lesson as docs/images/<lesson>.png.

Run through scripts/make-gallery.sh, which builds first. Each frame comes from
a fixed clock and fixed input, so the pictures are the same on every run on
one machine."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from lessonrun import BUILD_DIR, run_lesson  # noqa: E402

# The frame to show and the input that leads there, per lesson.
SHOTS = {
    "lesson01_window": (1, ""),
    "lesson02_first_triangle": (1, ""),
    "lesson03_shaders": (1, ""),
    "lesson04_going_3d": (40, ""),
    "lesson05_indexed_drawing": (60, ""),
    "lesson06_textures": (40, ""),
    "lesson07_blending": (60, ""),
    "lesson08_simple_lighting": (200, "hold 2-190 S\n"),
    "lesson09_fonts_ortho": (60, ""),
    "lesson10_skybox": (60, "motion 10 -25 0\n"),
}


def main():
    out = os.path.join(HERE, "..", "docs", "images")
    os.makedirs(out, exist_ok=True)
    built = sorted(d for d in os.listdir(os.path.join(BUILD_DIR, "lessons")) if d in SHOTS)
    for lesson in built:
        frame, script = SHOTS[lesson]
        run = run_lesson(lesson, "step 16\n%ssave %d\nquit %d\n" % (script, frame, frame))
        if run.returncode != 0 or frame not in run.frames:
            sys.exit("%s: no frame (exit code %s)\n%s" % (lesson, run.returncode, run.stderr))
        path = os.path.join(out, lesson + ".png")
        run.frames[frame].save_png(path)
        print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


if __name__ == "__main__":
    main()
