"""The project's own configure and build as a new user meets them: the
README's plain `cmake -S . -B build && cmake --build build` on a machine
without GoogleTest, and without the font package."""
import os
import subprocess
import unittest

from buildtree import BUILD_DIR, CMAKE, GENERATOR, SOURCE_DIR, build_jobs, files_below, in_temp_folder

# The compilers and generator of the build that runs the test.
CONFIGURE_ARGS = [a for a in (
    "-G" + GENERATOR if GENERATOR else "",
    "-DCMAKE_C_COMPILER=" + os.environ["LESSONS_C_COMPILER"] if os.environ.get("LESSONS_C_COMPILER") else "",
    "-DCMAKE_CXX_COMPILER=" + os.environ["LESSONS_CXX_COMPILER"] if os.environ.get("LESSONS_CXX_COMPILER") else "",
) if a]
LESSONS = sorted(d for d in os.listdir(os.path.join(SOURCE_DIR, "lessons")) if d.startswith("lesson"))


def cmake(*args, cwd=None):
    return subprocess.run([CMAKE] + list(args), cwd=cwd, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)


class BareConfigure(unittest.TestCase):
    @in_temp_folder("configure-")
    def test_without_googletest_every_lesson_builds_and_one_line_says_the_tests_are_left_out(self, folder):
        build = os.path.join(folder, "build")
        r = cmake("-S", SOURCE_DIR, "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE", *CONFIGURE_ARGS)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        said = [line for line in r.stdout.splitlines() if "GoogleTest" in line or "Tests" in line]
        self.assertEqual(said, ["-- Tests left out: GoogleTest not found "
                                "(scripts/install-deps.sh --tests installs what the tests need)"], r.stdout)
        self.assertEqual(r.stderr, "")

        r = cmake("--build", build, "--parallel", str(build_jobs()))
        self.assertEqual(r.returncode, 0, r.stdout[-4000:] + r.stderr)
        self.assertEqual(len(LESSONS), 10)
        for lesson in LESSONS:
            run_dir = os.path.join(build, "lessons", lesson)
            self.assertTrue(os.access(os.path.join(run_dir, lesson), os.X_OK), lesson)
            # The same ready-to-run folder as the build with the tests.
            self.assertEqual(files_below(run_dir), files_below(os.path.join(BUILD_DIR, "lessons", lesson)), lesson)
        self.assertFalse(os.path.exists(os.path.join(build, "tests")))

    @in_temp_folder("configure-")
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
