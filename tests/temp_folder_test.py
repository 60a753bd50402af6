"""The C++ tests' folders for their files (support/TempFolder.*), seen through
real gtest programs in child processes: a failing test keeps its folder and
names it, a passing one leaves nothing, and where no folder can be made no
test runs and nothing is written anywhere.

Cases runs temp_folder_cases (TEMP_FOLDER_CASES), whose disabled cases write
a file and pass or fail on purpose; Skybox runs the real skybox_gl_test
(SKYBOX_GL_TEST) through on_xvfb.py, as CTest does.
"""
import contextlib
import os
import re
import subprocess
import sys
import unittest

from tmpdir import files_below, honour_tmpdir, kept_on_failure

honour_tmpdir()

HERE = os.path.dirname(os.path.abspath(__file__))
FACE_NAMES = ["front.png", "back.png", "left.png", "right.png", "top.png", "bottom.png"]
# Every image skybox_gl_test writes: the faces plain and with the prefix "sky".
SKYBOX_IMAGES = FACE_NAMES + ["sky" + name for name in FACE_NAMES]
CASE_FILES = ["written.txt", "passes.txt", "fails.txt"]
KEPT = re.compile(r"files kept in: (\S+)")


@contextlib.contextmanager
def root_unchanged(testcase, names):
    """Fails when any of the names appears in (or changes in) /, and removes
    what appeared there."""
    def state(name):
        try:
            st = os.lstat(os.path.join("/", name))
        except FileNotFoundError:
            return None
        return (st.st_ino, st.st_mtime_ns)
    before = {name: state(name) for name in names}
    try:
        yield
    finally:
        changed = [name for name in names if state(name) != before[name]]
        for name in changed:
            if before[name] is None:
                os.remove(os.path.join("/", name))
    testcase.assertEqual(changed, [], "written into /")


def run(command, tmpdir, cwd):
    env = dict(os.environ, TMPDIR=tmpdir)
    result = subprocess.run(command, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, timeout=120)
    return result.returncode, result.stdout


def cases(test_filter, tmpdir, cwd):
    return run([os.environ["TEMP_FOLDER_CASES"], "--gtest_also_run_disabled_tests",
                "--gtest_filter=" + test_filter], tmpdir, cwd)


class Cases(unittest.TestCase):
    def test_a_failing_test_keeps_its_folder_names_it_and_fails_the_program(self):
        for test_filter, prefix, files in [
                ("DISABLED_OwnFolder.Fails", "temp_folder_cases.", ["written.txt"]),
                # The suite's folder holds the passing test's file too.
                ("DISABLED_SharedFolder.*", "temp_folder_cases_shared.", ["fails.txt", "passes.txt"])]:
            with self.subTest(test_filter), kept_on_failure("temp_folder_test.") as tmp:
                code, out = cases(test_filter, tmp, tmp)
                self.assertNotEqual(code, 0, out)
                kept = KEPT.findall(out)
                # In the failure's trace and once more at the end.
                self.assertGreaterEqual(len(kept), 2, out)
                self.assertEqual(set(kept), {kept[0]}, out)
                self.assertEqual(os.path.dirname(kept[0]), tmp, out)
                self.assertTrue(os.path.basename(kept[0]).startswith(prefix), out)
                self.assertIn("failing on purpose", out)
                self.assertEqual(files_below(tmp), [os.path.join(os.path.basename(kept[0]), f) for f in files], out)

    def test_a_passing_test_leaves_its_tmpdir_empty(self):
        for test_filter in ["DISABLED_OwnFolder.Passes", "DISABLED_SharedFolder.Passes"]:
            with self.subTest(test_filter), kept_on_failure("temp_folder_test.") as tmp:
                code, out = cases(test_filter, tmp, tmp)
                self.assertEqual(code, 0, out)
                self.assertIn("test body writes " + tmp + "/", out)
                self.assertNotIn("files kept in", out)
                self.assertEqual(os.listdir(tmp), [], out)

    def test_without_its_folder_no_test_runs_and_nothing_is_written(self):
        for test_filter, prefix in [("DISABLED_OwnFolder.*", "temp_folder_cases."),
                                    ("DISABLED_SharedFolder.*", "temp_folder_cases_shared.")]:
            with self.subTest(test_filter), kept_on_failure("temp_folder_test.") as tmp, \
                    root_unchanged(self, CASE_FILES):
                missing = os.path.join(tmp, "missing")
                cwd = os.path.join(tmp, "cwd")
                os.mkdir(cwd)
                code, out = cases(test_filter, missing, cwd)
                self.assertNotEqual(code, 0, out)
                self.assertIn(os.path.join(missing, prefix), out)
                self.assertIn("No such file or directory", out)
                self.assertNotIn("test body writes", out)
                self.assertNotIn("[       OK ]", out)
                self.assertEqual(os.listdir(cwd), [], out)
                self.assertFalse(os.path.exists(missing), out)


class Skybox(unittest.TestCase):
    def test_without_its_folder_it_fails_at_once_and_writes_no_image(self):
        with kept_on_failure("temp_folder_test.") as tmp, root_unchanged(self, SKYBOX_IMAGES):
            missing = os.path.join(tmp, "missing")
            cwd = os.path.join(tmp, "cwd")
            os.mkdir(cwd)
            code, out = run([sys.executable, os.path.join(HERE, "on_xvfb.py"), os.environ["SKYBOX_GL_TEST"]],
                            missing, cwd)
            self.assertNotEqual(code, 0, out)
            self.assertIn(os.path.join(missing, "skybox_gl_test."), out)
            self.assertIn("No such file or directory", out)
            self.assertIn("[  FAILED  ]", out)
            self.assertNotIn("[       OK ]", out)
            self.assertEqual(os.listdir(cwd), [], out)
            self.assertFalse(os.path.exists(missing), out)


if __name__ == "__main__":
    unittest.main()
