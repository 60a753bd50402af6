"""The image generator built by clang draws the same files as this build's.

A separate build tree of the project is configured with clang and clang++
(the same build type, sanitized when this build is), only its texgen is
built and run, and its images are compared byte for byte with this build's
generated/. Where the processor has FMA the clang tree is built for it
(-mfma): clang then fuses a * b + c wherever texgen lets it, so the images
match only while texgen forbids fused multiply-adds. The tree lives in a
temporary folder that a pass removes and a failure keeps, naming it.
"""
import os
import re
import shutil
import subprocess
import sys
import unittest

from buildtree import BUILD_DIR, CMAKE, GENERATOR, SOURCE_DIR, build_jobs, files_below, in_temp_folder
from cpuinfo import cpu_flags  # tests/, which buildtree puts on the path

BUILD_TYPE = os.environ.get("LESSONS_BUILD_TYPE", "")
SANITIZE = os.environ.get("LESSONS_SANITIZE", "OFF")
IMAGETEXELS = os.environ.get("IMAGETEXELS") or os.path.join(BUILD_DIR, "tests", "imagetexels")
# The build's list of the images texgen writes, comma separated.
IMAGES = [p for p in os.environ.get("TEXGEN_IMAGES", "").split(",") if p]


def decode(path):
    """The pixels of an image as imagetexels gives them, or None."""
    r = subprocess.run([IMAGETEXELS, path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", r.stdout)
    if r.returncode != 0 or not m:
        return None
    return int(m.group(1)), int(m.group(2)), r.stdout[m.end():]


def differences(expected_dir, actual_dir, names):
    """One line for each image that is missing or differs, with how much."""
    lines = []
    for name in names:
        a, b = os.path.join(expected_dir, name), os.path.join(actual_dir, name)
        if not os.path.isfile(a) or not os.path.isfile(b):
            lines.append("%s: missing from %s" % (name, expected_dir if not os.path.isfile(a) else actual_dir))
            continue
        with open(a, "rb") as f:
            x = f.read()
        with open(b, "rb") as f:
            y = f.read()
        if x == y:
            continue
        bytes_off = sum(1 for i, j in zip(x, y) if i != j) + abs(len(x) - len(y))
        line = "%s: %d of %d bytes differ" % (name, bytes_off, max(len(x), len(y)))
        pa, pb = decode(a), decode(b)
        if pa and pb and pa[:2] == pb[:2]:
            w, h, da = pa
            db = pb[2]
            pixels = sum(1 for i in range(0, len(da), 3) if da[i:i + 3] != db[i:i + 3])
            line += ", %d of %d pixels" % (pixels, w * h)
        elif pa and pb:
            line += ", %dx%d against %dx%d pixels" % (pa[0], pa[1], pb[0], pb[1])
        else:
            line += ", and they do not both decode"
        lines.append(line)
    return lines


def run_logged(command, log):
    """Runs a command with its output in a log file; the log's tail on failure."""
    with open(log, "w") as f:
        r = subprocess.run(command, stdout=f, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    if r.returncode == 0:
        return None
    with open(log) as f:
        tail = f.read().splitlines()[-30:]
    return "%s exited with %d; the end of %s:\n%s" % (" ".join(command), r.returncode, log, "\n".join(tail))


class TexgenWithClang(unittest.TestCase):
    @in_temp_folder("texgen-clang-")
    def test_clang_build_draws_the_same_images(self, base):
        clang, clangxx = shutil.which("clang"), shutil.which("clang++")
        if not clang or not clangxx:
            self.fail("clang and clang++ are needed on PATH (scripts/install-deps.sh --tests installs them)")
        self.assertTrue(IMAGES, "TEXGEN_IMAGES should name the images that texgen writes")
        expected = os.path.join(BUILD_DIR, "generated")
        missing = [n for n in IMAGES if not os.path.isfile(os.path.join(expected, n))]
        self.assertFalse(missing, "this build has not drawn its images: %s" % missing)

        problems = self.build_and_compare(base, clang, clangxx, expected)
        self.assertFalse(problems, "\n".join(problems))

    def build_and_compare(self, base, clang, clangxx, expected):
        tree, out = os.path.join(base, "build"), os.path.join(base, "images")
        configure = [CMAKE, "-S", SOURCE_DIR, "-B", tree, "-DCMAKE_C_COMPILER=" + clang,
                     "-DCMAKE_CXX_COMPILER=" + clangxx, "-DBUILD_TESTING=OFF", "-DLESSONS_SANITIZE=" + SANITIZE]
        if GENERATOR:
            configure += ["-G", GENERATOR]
        if BUILD_TYPE:
            configure += ["-DCMAKE_BUILD_TYPE=" + BUILD_TYPE]
        if "fma" in cpu_flags():
            configure += ["-DCMAKE_C_FLAGS=-mfma", "-DCMAKE_CXX_FLAGS=-mfma"]
        else:
            print("This processor has no FMA: the clang tree is built for the default target, where "
                  "nothing fuses multiply-adds either way.", file=sys.stderr)
        failure = run_logged(configure, os.path.join(base, "configure.log"))
        if failure:
            return [failure]
        build = [CMAKE, "--build", tree, "--target", "texgen", "--parallel", str(build_jobs())]
        if BUILD_TYPE:
            build += ["--config", BUILD_TYPE]
        failure = run_logged(build, os.path.join(base, "build.log"))
        if failure:
            return [failure]
        texgen = os.path.join(tree, "tools", "texgen", "texgen")
        if not os.path.isfile(texgen):
            texgen = os.path.join(tree, "tools", "texgen", BUILD_TYPE, "texgen")
        failure = run_logged([texgen, out], os.path.join(base, "texgen.log"))
        if failure:
            return [failure]
        written = set(files_below(out))
        problems = differences(expected, out, IMAGES)
        extra = sorted(written - set(IMAGES))
        if extra:
            problems.append("the clang build wrote files the build does not know: %s" % extra)
        if problems:
            target = " for FMA" if "fma" in cpu_flags() else ""
            problems.insert(0, "clang's texgen%s (%s) does not draw what %s holds:" % (target, texgen, expected))
        return problems


class Differences(unittest.TestCase):
    """The report of a mismatch, on this build's own images."""

    @in_temp_folder("texgen-differences-")
    def test_names_each_differing_or_missing_image_with_its_count(self, base):
        expected = os.path.join(BUILD_DIR, "generated")
        # Two images of one size swapped, one missing and one the same.
        names = ["textures/snow.jpg", "textures/ground.jpg", "textures/sun.jpg", "textures/box.jpg"]
        os.makedirs(os.path.join(base, "textures"))
        shutil.copy(os.path.join(expected, "textures/ground.jpg"), os.path.join(base, "textures/snow.jpg"))
        shutil.copy(os.path.join(expected, "textures/snow.jpg"), os.path.join(base, "textures/ground.jpg"))
        shutil.copy(os.path.join(expected, "textures/box.jpg"), os.path.join(base, "textures/box.jpg"))
        lines = differences(expected, base, names)
        self.assertEqual(len(lines), 3, lines)
        self.assertRegex(lines[0], r"^textures/snow\.jpg: \d+ of \d+ bytes differ, \d+ of 65536 pixels$")
        self.assertRegex(lines[1], r"^textures/ground\.jpg: \d+ of \d+ bytes differ, \d+ of 65536 pixels$")
        self.assertEqual(lines[2], "textures/sun.jpg: missing from " + base)
        # Snow and bare earth have next to no pixel in common.
        self.assertGreater(int(re.search(r", (\d+) of", lines[0]).group(1)), 60000)


if __name__ == "__main__":
    unittest.main()
