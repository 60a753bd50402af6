"""The build tests' own helpers: their temp folders and their job count."""
import os
import shutil
import tempfile
import unittest
from unittest import mock

from buildtree import build_jobs, in_temp_folder


class InTempFolder(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="buildtree-test-")
        patch = mock.patch.object(tempfile, "tempdir", self.tmp)
        patch.start()
        self.addCleanup(patch.stop)
        self.addCleanup(shutil.rmtree, self.tmp)

    def run_decorated(self, body):
        """Runs a test whose body is given, decorated, through unittest's
        own machinery: its result and the folder it was given."""
        seen = []

        class Case(unittest.TestCase):
            @in_temp_folder("case-")
            def test(inner, folder):
                seen.append(folder)
                with open(os.path.join(folder, "log"), "w") as f:
                    f.write("what a build wrote")
                body(inner)

        result = unittest.TestResult()
        Case("test").run(result)
        return result, seen[0]

    def test_a_pass_or_a_skip_removes_the_folder_and_stays_what_it_was(self):
        result, folder = self.run_decorated(lambda t: None)
        self.assertTrue(result.wasSuccessful())
        self.assertFalse(os.path.exists(folder))

        result, folder = self.run_decorated(lambda t: t.skipTest("no clang"))
        self.assertEqual([reason for _, reason in result.skipped], ["no clang"])
        self.assertEqual(result.failures + result.errors, [])
        self.assertFalse(os.path.exists(folder))

    def test_a_failure_stays_a_failure_and_an_error_an_error_each_naming_the_kept_folder(self):
        def error(t):
            raise RuntimeError("cmake is gone")
        for body, kind, text in ((lambda t: t.fail("images differ"), "failures", "AssertionError: images differ"),
                                 (error, "errors", "RuntimeError: cmake is gone")):
            result, folder = self.run_decorated(body)
            other = "errors" if kind == "failures" else "failures"
            self.assertEqual(getattr(result, other), [], kind)
            [(_, report)] = getattr(result, kind)
            self.assertIn(text, report)
            self.assertIn("files kept in: " + folder, report)
            self.assertTrue(os.path.isfile(os.path.join(folder, "log")), kind)

    def test_ctrl_c_stops_the_run_and_keeps_the_folder(self):
        def interrupt(t):
            raise KeyboardInterrupt()
        seen = []

        class Case(unittest.TestCase):
            @in_temp_folder("case-")
            def test(inner, folder):
                seen.append(folder)
                interrupt(inner)

        with self.assertRaises(KeyboardInterrupt) as caught:
            Case("test").run(unittest.TestResult())
        self.assertEqual(caught.exception.__notes__, ["files kept in: " + seen[0]])
        self.assertTrue(os.path.isdir(seen[0]))


class BuildJobs(unittest.TestCase):
    def test_jobs_follow_JOBS_else_every_core(self):
        self.assertEqual(build_jobs({}), os.cpu_count())
        self.assertEqual(build_jobs({"JOBS": ""}), os.cpu_count())
        self.assertEqual(build_jobs({"JOBS": "4"}), 4)
        for bad in ("0", "four", "-2", "2.5"):
            with self.assertRaises(ValueError, msg=bad):
                build_jobs({"JOBS": bad})


if __name__ == "__main__":
    unittest.main()
