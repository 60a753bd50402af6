"""The runner's own folders: a LessonTest that fails keeps its runs' files
and names them in every failure's message; one that passes leaves nothing;
one interrupted while its threads run lessons stops at once."""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from lessonrun import LessonTest, run_lesson
from procs import in_session, kill_session  # tests/, which lessonrun puts on the path

LESSON = "lesson01_window"


class KeepOnFailure(LessonTest):
    class Fixture(LessonTest):
        # Nested, so that the loader of this module does not run it itself.
        def run_once(self):
            run = run_lesson(LESSON, "save 1\nquit 1\n")
            self.assertEqual(run.returncode, 0)

        def test_fails(self):
            self.run_once()
            self.fail("on purpose")

        def test_fails_in_a_subtest(self):
            self.run_once()
            with self.subTest("inner"):
                self.fail("on purpose in a subtest")
            self.run_once()

        def test_errs(self):
            self.run_once()
            raise RuntimeError("on purpose")

        def test_run_that_does_not_end(self):
            run_lesson(LESSON, "", timeout=2)

        def test_passes(self):
            self.run_once()

    def outcomes(self, tmp):
        """Runs the fixture with its temporary folder in tmp, as unittest's runner does."""
        saved = tempfile.tempdir
        tempfile.tempdir = tmp
        try:
            suite = unittest.defaultTestLoader.loadTestsFromTestCase(self.Fixture)
            result = unittest.TestResult()
            suite.run(result)
        finally:
            tempfile.tempdir = saved
        self.assertEqual(result.testsRun, 5)
        return {re.sub(r"^.*\.Fixture\.", "", test.id()): text for test, text in result.failures + result.errors}

    def assertRunFiles(self, folder, runs):
        """The folder holds that many runs of the lesson, each with its script, log and saved frame."""
        names = os.listdir(folder)
        self.assertEqual(len(names), runs, names)
        for name in names:
            self.assertRegex(name, "^%s-" % LESSON)
            for part in ("script", "out/frames.log", "out/frame_00001.ppm"):
                self.assertTrue(os.path.isfile(os.path.join(folder, name, part)), os.path.join(name, part))

    def check(self, tmp):
        outcomes = self.outcomes(tmp)
        self.assertEqual(sorted(outcomes), ["test_errs", "test_fails", "test_fails_in_a_subtest [inner]",
                                            "test_run_that_does_not_end"])
        self.assertIn("RuntimeError: on purpose", outcomes["test_errs"])
        kept = {}
        for test, text in outcomes.items():
            named = re.findall(r"^files kept in: (.*)$", text, re.M)
            self.assertEqual(len(named), 1, text)
            self.assertEqual(os.path.dirname(named[0]), tmp)
            self.assertTrue(os.path.isdir(named[0]), text)
            kept[test] = named[0]
        self.assertRunFiles(kept["test_fails"], 1)
        self.assertRunFiles(kept["test_errs"], 1)
        # The test went on after its failed subtest: both runs are kept.
        self.assertRunFiles(kept["test_fails_in_a_subtest [inner]"], 2)
        # A run that fails by itself names its own folder too, inside the test's.
        text = outcomes["test_run_that_does_not_end"]
        self.assertIn("%s did not end in 2s" % LESSON, text)
        run_folder = re.findall(r"^files of the run kept in: (.*)$", text, re.M)
        self.assertEqual(len(run_folder), 1, text)
        self.assertEqual(os.path.dirname(run_folder[0]), kept["test_run_that_does_not_end"])
        self.assertTrue(os.path.isfile(os.path.join(run_folder[0], "script")))
        # The passing test left nothing; the failing ones exactly their folders.
        self.assertEqual(sorted(os.listdir(tmp)), sorted(os.path.basename(k) for k in kept.values()))

    def test_failures_keep_and_name_their_folders_and_a_pass_leaves_nothing(self):
        # The fixture's temporary folder, in this test's own.
        tmp = os.path.join(self.folder(), "tmp")
        os.mkdir(tmp)
        self.check(tmp)


class MissingTemporaryFolder(LessonTest):
    def test_a_tmpdir_that_names_no_folder_fails_every_test_at_once_naming_it(self):
        # Lesson 01's own tests, as CTest runs them, from an empty folder.
        missing = os.path.join(self.folder(), "missing")
        cwd = os.path.join(self.folder(), "cwd")
        os.mkdir(cwd)
        before = set(os.listdir("/tmp"))
        env = dict(os.environ, TMPDIR=missing, PYTHONPATH=os.path.dirname(os.path.abspath(__file__)))
        r = subprocess.run([sys.executable, "-m", "unittest", "test_lesson01_window"], cwd=cwd, env=env,
                           capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=120)
        self.assertNotEqual(r.returncode, 0, r.stderr)
        # Every test errs, each naming the folder it could not make there.
        ran = int(re.search(r"^Ran (\d+) tests? ", r.stderr, re.M).group(1))
        self.assertGreater(ran, 0, r.stderr)
        self.assertIn("FAILED (errors=%d)" % ran, r.stderr)
        self.assertEqual(r.stderr.count("No such file or directory: '%s/" % missing), ran, r.stderr)
        self.assertFalse(os.path.exists(missing))
        self.assertEqual(os.listdir(cwd), [])
        # Nor did the runs fall back on /tmp (where other tests' files come and go).
        fallback = [n for n in set(os.listdir("/tmp")) - before if n.startswith(("Lesson01.", LESSON + "-"))]
        self.assertEqual(fallback, [])


def snapshot(folder):
    """Every path below a folder, with its size and time of change."""
    seen = {}
    for base, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(base, name)
            try:
                st = os.lstat(path)
            except FileNotFoundError:
                continue
            seen[os.path.relpath(path, folder)] = (st.st_size, st.st_mtime_ns)
    return seen


class Interrupted(LessonTest):
    def test_ctrl_c_during_parallel_runs_stops_them_all_at_once(self):
        # The bad-data test of lesson 10 runs its 60 cases six at a time; Ctrl-C
        # (SIGINT to its process group) comes once the first six have started.
        tmp = os.path.join(self.folder(), "tmp")
        os.mkdir(tmp)
        env = dict(os.environ, TMPDIR=tmp, BAD_DATA_LESSON="lesson10_skybox")
        proc = subprocess.Popen([sys.executable, "-m", "unittest", "test_bad_data"],
                                cwd=os.path.dirname(os.path.abspath(__file__)), env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        try:
            end = time.monotonic() + 60
            runs = []
            while len(runs) < 6 and time.monotonic() < end and proc.poll() is None:
                time.sleep(0.02)
                runs = [n for d in os.listdir(tmp) for n in os.listdir(os.path.join(tmp, d))]
            self.assertGreaterEqual(len(runs), 6, "the runs did not start")
            os.killpg(proc.pid, signal.SIGINT)
            try:
                _, err = proc.communicate(timeout=2)
            except subprocess.TimeoutExpired:
                self.fail("the test went on for 2 s after Ctrl-C")
            self.assertIn("KeyboardInterrupt", err)
            self.assertEqual(in_session(proc.pid), [], "processes left")
            # Its kept folder stays as it is: no run goes on writing there.
            [kept] = os.listdir(tmp)
            before = snapshot(os.path.join(tmp, kept))
            time.sleep(1)
            self.assertEqual(snapshot(os.path.join(tmp, kept)), before)
        finally:
            kill_session(proc.pid)
            if proc.poll() is None:
                proc.kill()
                proc.communicate()


if __name__ == "__main__":
    unittest.main()
