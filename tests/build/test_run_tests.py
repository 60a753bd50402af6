"""run-tests.sh itself, on a small project of its own: the script is copied
beside a CMake project whose two builds (plain and sanitized) hold tests of
known outcome, and a setup step that installs nothing. CMake, CTest and the
launcher of the GL tests (tests/on_xvfb.py, with its own Xvfb) are the real
ones."""
import os
import shutil
import signal
import subprocess
import time
import unittest

from buildtree import SOURCE_DIR, in_temp_folder
from procs import cmdline, in_session, kill_session, state  # tests/, which buildtree puts on the path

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
# A program on a display of its own that says where it is and waits; with
# STOP_LAUNCHER it first stops its launcher, as CTest does on its way to
# killing a test at its time limit.
add_test(NAME on_display COMMAND python3 "@ON_XVFB@" sh -c
  "echo \"$DISPLAY $PPID\" > \"$STARTED.tmp\"; mv \"$STARTED.tmp\" \"$STARTED\"; [ -z \"$STOP_LAUNCHER\" ] || kill -STOP $PPID; exec sleep 60")
'''


def make_project(folder):
    shutil.copy(os.path.join(SOURCE_DIR, "run-tests.sh"), folder)
    os.mkdir(os.path.join(folder, "scripts"))
    setup = os.path.join(folder, "scripts", "install-deps.sh")
    with open(setup, "w") as f:
        f.write('#!/bin/sh\ntouch "$(dirname "$0")/ran"\n')
    os.chmod(setup, 0o755)
    with open(os.path.join(folder, "CMakeLists.txt"), "w") as f:
        f.write(PROJECT.replace("@ON_XVFB@", os.path.join(SOURCE_DIR, "tests", "on_xvfb.py")))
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
        both = ["== Tests in build", "== Tests in build-asan"]
        neither = ["== No tests in build match the arguments", "== No tests in build-asan match the arguments"]
        for args, code, said, stderr in (
                (["-R", "only_plain"], 0, ["== Tests in build", "== No tests in build-asan match the arguments"], ""),
                (["-R", "only_sanitized"], 0, ["== No tests in build match the arguments", "== Tests in build-asan"],
                 ""),
                (["-R", "both_pass"], 0, both, ""),
                (["-R", "sees_jobs"], 0, both, ""),
                (["-R", "both_fail"], 1, both, None),
                (["-R", "no_such_test"], 1, neither,
                 "run-tests.sh: the arguments matched no test in either build: -R no_such_test\n"),
                # Slow tests run only with --all, wherever it stands.
                (["-L", "slow"], 1, neither,
                 "run-tests.sh: the arguments select only slow tests, which --all runs: -L slow\n"),
                (["--all", "-L", "slow"], 0, both, ""),
                (["-L", "slow", "--all"], 0, both, "")):
            with self.subTest(args=args):
                r = self.run_script(folder, tmp, *args)
                self.assertEqual(r.returncode, code, r.stdout + r.stderr)
                self.assertEqual([line for line in r.stdout.splitlines() if line.startswith("==")], said, r.stdout)
                if stderr is not None:
                    self.assertEqual(r.stderr, stderr)
                self.assertEqual(os.listdir(tmp), [], "the run's temporary folder stays")

    @in_temp_folder("run-tests-")
    def test_a_bad_jobs_or_tmpdir_is_refused_in_one_line_before_anything_is_installed_or_built(self, folder):
        tmp = make_project(folder)
        for env, stderr in (
                ({"JOBS": "0"}, "run-tests.sh: JOBS must be a whole number of at least 1, not '0'\n"),
                ({"JOBS": "four"}, "run-tests.sh: JOBS must be a whole number of at least 1, not 'four'\n"),
                ({"JOBS": "-2"}, "run-tests.sh: JOBS must be a whole number of at least 1, not '-2'\n"),
                ({"TMPDIR": os.path.join(folder, "missing")},
                 "run-tests.sh: TMPDIR must name a folder that can be written to, not '%s'\n"
                 % os.path.join(folder, "missing")),
                ({"TMPDIR": os.path.join(folder, "CMakeLists.txt")},
                 "run-tests.sh: TMPDIR must name a folder that can be written to, not '%s'\n"
                 % os.path.join(folder, "CMakeLists.txt"))):
            with self.subTest(env=env):
                r = subprocess.run([os.path.join(folder, "run-tests.sh")], env={**os.environ, "TMPDIR": tmp, **env},
                                   capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=60)
                self.assertEqual((r.returncode, r.stdout, r.stderr), (1, "", stderr))
                self.assertEqual(sorted(os.listdir(folder)), ["CMakeLists.txt", "run-tests.sh", "scripts", "tmp"])
                self.assertEqual(os.listdir(os.path.join(folder, "scripts")), ["install-deps.sh"])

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

    def start_script(self, folder, tmp, *args, **env):
        """run-tests.sh in a session of its own (its process group gets the
        SIGINT, as a terminal's foreground group does), once the test that
        the arguments select has written STARTED: (process, what it wrote)."""
        started = os.path.join(folder, "started")
        proc = subprocess.Popen([os.path.join(folder, "run-tests.sh")] + list(args),
                                env=dict(os.environ, TMPDIR=tmp, JOBS="3", STARTED=started, **env), text=True,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                start_new_session=True)
        self.addCleanup(self.end_session, proc)
        end = time.monotonic() + 60
        while not os.path.exists(started) and time.monotonic() < end and proc.poll() is None:
            time.sleep(0.05)
        self.assertTrue(os.path.exists(started), "the first build's test never started")
        with open(started) as f:
            return proc, f.read().split()

    def end_session(self, proc):
        """Kills what is left of a failed case, the stopped too."""
        kill_session(proc.pid)
        if proc.poll() is None:
            proc.kill()
        proc.communicate()

    def assertStoppedWhole(self, proc, code, said, tmp, display=None):
        """The script exits with the code, saying so, at once; within 2 s no
        process of its session is left, nor the test's X server."""
        try:
            out, err = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            self.fail("run-tests.sh did not stop in 10 s")
        self.assertEqual(proc.returncode, code, out + err)
        self.assertIn("run-tests.sh: %s\n" % said, err)
        self.assertNotIn("== Tests in build-asan", out)
        end = time.monotonic() + 2
        socket = display and "/tmp/.X11-unix/X" + display[1:]
        while (in_session(proc.pid) or socket and os.path.exists(socket)) and time.monotonic() < end:
            time.sleep(0.02)
        self.assertEqual([" ".join(cmdline(pid)) for pid in in_session(proc.pid)], [], "left 2 s after the end")
        if socket:
            self.assertFalse(os.path.exists(socket), "the test's X server is left")
        self.assertEqual(os.listdir(tmp), [])

    @in_temp_folder("run-tests-")
    def test_ctrl_c_stops_the_whole_run(self, folder):
        tmp = make_project(folder)
        proc, _ = self.start_script(folder, tmp, "-R", "waits")
        os.killpg(proc.pid, signal.SIGINT)
        self.assertStoppedWhole(proc, 130, "interrupted", tmp)

    @in_temp_folder("run-tests-")
    def test_ctrl_c_while_ctest_stops_a_test_at_its_time_limit_leaves_no_stopped_test(self, folder):
        # CTest stops (SIGSTOP) a test before it kills it; a Ctrl-C in
        # between ends CTest, and the test would stay stopped, holding its
        # X server. Here the test's launcher is stopped as CTest stops it.
        tmp = make_project(folder)
        proc, (display, launcher) = self.start_script(folder, tmp, "-R", "on_display", STOP_LAUNCHER="1")
        end = time.monotonic() + 10
        while state(int(launcher)) != "T" and time.monotonic() < end:
            time.sleep(0.01)
        self.assertEqual(state(int(launcher)), "T", "the launcher did not stop")
        os.killpg(proc.pid, signal.SIGINT)
        self.assertStoppedWhole(proc, 130, "interrupted", tmp, display)

    @in_temp_folder("run-tests-")
    def test_sigterm_to_the_script_alone_stops_the_running_ctest_at_once(self, folder):
        tmp = make_project(folder)
        proc, (display, _) = self.start_script(folder, tmp, "-R", "on_display")
        proc.terminate()
        self.assertStoppedWhole(proc, 143, "terminated", tmp, display)


if __name__ == "__main__":
    unittest.main()
