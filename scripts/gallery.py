#!/usr/bin/env python3
"""Saves one deterministic frame of every built lesson as docs/images/<lesson>.png.

Run through scripts/make-gallery.sh, which builds first. Each frame comes from
a fixed clock, fixed input and llvmpipe held to fixed CPU features, so the
pictures are the same on every run; tests/e2e/test_gallery.py checks that
docs/images/ holds what today's code draws."""
import os
import platform
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from lessonrun import BUILD_DIR, run_lesson, script_runs  # noqa: E402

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


IMAGES = os.path.normpath(os.path.join(HERE, "..", "docs", "images"))


# llvmpipe's code follows the CPU's features, and with it the last bits of a
# colour. An override only takes features away, so held to SSE2, which every
# x86-64 processor has, the frames are the same on all of them.
CPU_CAPS = {"GALLIUM_OVERRIDE_CPU_CAPS": "sse2"}
# That is x86-64 code: another processor's draws other last bits.
ON_X86_64 = platform.machine() == "x86_64"
NOT_X86_64 = "the gallery is drawn by llvmpipe for x86-64 processors; this is " + platform.machine()


def shot(lesson):
    """The lesson's gallery frame, as a Frame."""
    frame, script = SHOTS[lesson]
    run = run_lesson(lesson, "step 16\n%ssave %d\nquit %d\n" % (script, frame, frame), env=CPU_CAPS)
    if run.returncode != 0 or frame not in run.frames:
        raise RuntimeError("%s: no frame (exit code %s)\n%s" % (lesson, run.returncode, run.stderr))
    return run.frames[frame]


def main():
    os.makedirs(IMAGES, exist_ok=True)
    built = sorted(d for d in os.listdir(os.path.join(BUILD_DIR, "lessons")) if d in SHOTS)
    with script_runs("gallery"):
        for lesson in built:
            path = os.path.join(IMAGES, lesson + ".png")
            shot(lesson).save_png(path)
            print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))


if __name__ == "__main__":
    main()
