"""The project's own configure and build as a new user meets them: the
README's plain `cmake -S . -B build && cmake --build build` on a machine
without GoogleTest, and without the font package."""
import functools
import os
import shutil
import subprocess
import tempfile
import traceback
import unittest

SOURCE_DIR = os.environ.get("LESSONS_SOURCE_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CMAKE = os.environ.get("CMAKE_COMMAND") or "cmake"
# The compilers and generator of the build that runs the test.
CONFIGURE_ARGS = [a for a in (
    "-G" + os.environ["LESSONS_GENERATOR"] if os.environ.get("LESSONS_GENERATOR") else "",
    "-DCMAKE_C_COMPILER=" + os.environ["LESSONS_C_COMPILER"] if os.environ.get("LESSONS_C_COMPILER") else "",
    "-DCMAKE_CXX_COMPILER=" + os.environ["LESSONS_CXX_COMPILER"] if os.environ.get("LESSONS_CXX_COMPILER") else "",
) if a]
BUILD_DIR = os.environ.get("LESSONS_BUILD_DIR") or os.path.join(SOURCE_DIR, "build")
LESSONS = sorted(d for d in os.listdir(os.path.join(SOURCE_DIR, "lessons")) if d.startswith("lesson"))


def in_temp_folder(test):
    """Runs the test with a fresh temp folder, removed when it passes and
    kept, and named in the failure, when it fails."""
    @functools.wraps(test)
    def wrapper(self):
        folder = tempfile.mkdtemp(prefix="configure-")
        try:
            test(self, folder)
        except BaseException:
            raise AssertionError("%sfiles kept in: %s" % (traceback.format_exc(), folder)) from None
        shutil.rmtree(folder)
    return wrapper


def files_below(folder):
    """The files below a folder, as paths relative to it."""
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, files in os.walk(folder) for f in files)


def cmake(*args, cwd=None):
    return subprocess.run([CMAKE] + list(args), cwd=cwd, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)


class BareConfigure(unittest.TestCase):
    @in_temp_folder
    def test_without_googletest_every_lesson_builds_and_one_line_says_the_tests_are_left_out(self, folder):
        build = os.path.join(folder, "build")
        r = cmake("-S", SOURCE_DIR, "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE", *CONFIGURE_ARGS)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        said = [line for line in r.stdout.splitlines() if "GoogleTest" in line or "Tests" in line]
        self.assertEqual(said, ["-- Tests left out: GoogleTest not found "
                                "(scripts/install-deps.sh --tests installs what the tests need)"], r.stdout)
        self.assertEqual(r.stderr, "")

        r = cmake("--build", build, "-j%d" % (os.cpu_count() or 2))
        self.assertEqual(r.returncode, 0, r.stdout[-4000:] + r.stderr)
        self.assertEqual(len(LESSONS), 10)
        for lesson in LESSONS:
            run_dir = os.path.join(build, "lessons", lesson)
            self.assertTrue(os.access(os.path.join(run_dir, lesson), os.X_OK), lesson)
            # The same ready-to-run folder as the build with the tests.
            self.assertEqual(files_below(run_dir), files_below(os.path.join(BUILD_DIR, "lessons", lesson)), lesson)
        self.assertFalse(os.path.exists(os.path.join(build, "tests")))

    @in_temp_folder
    def test_a_missing_font_stops_configure_naming_the_package(self, folder):
        build = os.path.join(folder, "build")
        missing = os.path.join(folder, "no-font", "ComicNeue-Bold.otf")
        r = cmake("-S", SOURCE_DIR, "-B", build, "-DCOMIC_NEUE_FONT=" + missing, *CONFIGURE_ARGS)
        self.assertNotEqual(r.returncode, 0, r.stdout)
        message = " ".join(r.stderr.split())  # as CMake wraps it
        self.assertIn(missing + " not found", message)
        self.assertIn("Debian's package fonts-comic-neue", message)
        self.assertIn("Configuring incomplete", r.stdout + r.stderr)
        self.assertFalse(os.path.exists(os.path.join(build, "Makefile")))
        self.assertFalse(os.path.exists(os.path.join(build, "build.ninja")))


if __name__ == "__main__":
    unittest.main()
