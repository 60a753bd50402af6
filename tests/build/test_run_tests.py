"""run-tests.sh itself, on a small project of its own: the script is copied
beside a CMake project whose two builds (plain and sanitized) hold tests of
known outcome, and a setup step that installs nothing. CMake and CTest are
the real ones."""
import os
import shutil
import signal
import subprocess
import time
import unittest

from buildtree import SOURCE_DIR, in_temp_folder

PROJECT = r'''
cmake_minimum_required(VERSION 3.25)
project(run_tests_fixture NONE)
enable_testing()
option(LESSONS_SANITIZE "" OFF)
option(BUILD_TESTING "" ON)
if(LESSONS_SANITIZE)
  add_test(NAME only_sanitized COMMAND true)
else()
  add_test(NAME only_plain COMMAND true)
endif()
add_test(NAME both_pass COMMAND true)
add_test(NAME both_fail COMMAND false)
add_test(NAME slow_one COMMAND true)
set_tests_properties(slow_one PROPERTIES LABELS slow)
add_test(NAME leaves_a_file COMMAND sh -c "touch \"$TMPDIR/left-behind\"")
add_test(NAME sees_jobs COMMAND sh -c "test \"$JOBS\" = 3")
add_test(NAME waits COMMAND sh -c "touch \"$STARTED\"; sleep 60")
'''


def make_project(folder):
    shutil.copy(os.path.join(SOURCE_DIR, "run-tests.sh"), folder)
    os.mkdir(os.path.join(folder, "scripts"))
    setup = os.path.join(folder, "scripts", "install-deps.sh")
    with open(setup, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(setup, 0o755)
    with open(os.path.join(folder, "CMakeLists.txt"), "w") as f:
        f.write(PROJECT)
    tmp = os.path.join(folder, "tmp")
    os.mkdir(tmp)
    return tmp


class RunTests(unittest.TestCase):
    def run_script(self, folder, tmp, *args, jobs="3"):
        env = dict(os.environ, TMPDIR=tmp, JOBS=jobs)
        return subprocess.run([os.path.join(folder, "run-tests.sh")] + list(args), env=env, capture_output=True,
                              text=True, stdin=subprocess.DEVNULL, timeout=120)

    @in_temp_folder("run-tests-")
    def test_a_filter_may_match_in_one_build_alone_but_must_match_somewhere(self, folder):
        tmp = make_project(folder)
        for args, code, said in (
                (["-R", "only_plain"], 0, ["== Tests in build", "== No tests in build-asan match the arguments"]),
                (["-R", "only_sanitized"], 0, ["== No tests in build match the arguments", "== Tests in build-asan"]),
                (["-R", "both_pass"], 0, ["== Tests in build", "== Tests in build-asan"]),
                (["-R", "sees_jobs"], 0, ["== Tests in build", "== Tests in build-asan"]),
                (["-R", "both_fail"], 1, ["== Tests in build", "== Tests in build-asan"]),
                (["-R", "no_such_test"], 1, ["== No tests in build match the arguments",
                                             "== No tests in build-asan match the arguments"]),
                # Slow tests run only with --all.
                (["-L", "slow"], 1, ["== No tests in build match the arguments",
                                     "== No tests in build-asan match the arguments"]),
                (["--all", "-L", "slow"], 0, ["== Tests in build", "== Tests in build-asan"])):
            with self.subTest(args=args):
                r = self.run_script(folder, tmp, *args)
                self.assertEqual(r.returncode, code, r.stdout + r.stderr)
                self.assertEqual([line for line in r.stdout.splitlines() if line.startswith("==")], said, r.stdout)
                if code == 0:
                    self.assertEqual(r.stderr, "")
                self.assertEqual(os.listdir(tmp), [], "the run's temporary folder stays")
        r = self.run_script(folder, tmp, "-R", "no_such_test")
        self.assertEqual(r.stderr, "run-tests.sh: the arguments matched no test in either build: -R no_such_test\n")

    @in_temp_folder("run-tests-")
    def test_a_green_run_that_leaves_a_file_fails_naming_it_and_a_red_one_keeps_it(self, folder):
        tmp = make_project(folder)
        r = self.run_script(folder, tmp, "-R", "leaves_a_file")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        [kept] = os.listdir(tmp)
        self.assertEqual(r.stderr, "The tests passed but left this in %s:\nleft-behind\n" % os.path.join(tmp, kept))
        shutil.rmtree(os.path.join(tmp, kept))

        r = self.run_script(folder, tmp, "-R", "leaves_a_file|both_fail")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        [kept] = os.listdir(tmp)
        self.assertTrue(r.stderr.endswith("files are kept in %s\n" % os.path.join(tmp, kept)), r.stderr)
        self.assertEqual(os.listdir(os.path.join(tmp, kept)), ["left-behind"])

    @in_temp_folder("run-tests-")
    def test_ctrl_c_stops_the_whole_run(self, folder):
        tmp = make_project(folder)
        started = os.path.join(folder, "started")
        env = dict(os.environ, TMPDIR=tmp, JOBS="3", STARTED=started)
        # Its own process group, which gets the SIGINT as a terminal's
        # foreground group does.
        proc = subprocess.Popen([os.path.join(folder, "run-tests.sh"), "-R", "waits"], env=env, text=True,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            end = time.monotonic() + 60
            while not os.path.exists(started) and time.monotonic() < end and proc.poll() is None:
                time.sleep(0.05)
            self.assertTrue(os.path.exists(started), "the first build's test never started")
            os.killpg(proc.pid, signal.SIGINT)
            out, err = proc.communicate(timeout=60)
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.communicate()
        self.assertEqual(proc.returncode, 130, out + err)
        self.assertIn("run-tests.sh: interrupted\n", err)
        self.assertNotIn("== Tests in build-asan", out)
        self.assertEqual(os.listdir(tmp), [])


if __name__ == "__main__":
    unittest.main()
