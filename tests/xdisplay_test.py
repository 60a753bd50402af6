"""No private X server or runtime folder outlives its test, however the test
ends, and a test is never handed another server's display.

Each case runs a test process on a Display (through on_xvfb.py, or directly
as lessonrun does) with an Xvfb on PATH that records its pid, its parent and
its display before it becomes the real server, ends the process one way or
another, and then expects within a second and a half: no live process of
that server or of its parent (the guard) left, and none of their files. The
guard is an orphan by design: whether and when its zombie is reaped is the
machine's affair, and a zombie runs nothing and holds no file.
"""
import os
import shutil
import signal
import subprocess
import sys
import textwrap
import time
import unittest

from procs import alive, cmdline, proc_stat
from tmpdir import honour_tmpdir, in_temp_folder

honour_tmpdir()

HERE = os.path.dirname(os.path.abspath(__file__))
LAUNCHER = os.path.join(HERE, "on_xvfb.py")
PROMPTLY = 1.5

# A test process that holds a Display itself with a runtime folder, as
# lessonrun does: it prints the display and the folder.
USER = textwrap.dedent("""\
    import os, signal, sys, time
    sys.path.insert(0, sys.argv[1])
    from xdisplay import Display
    with Display(server=sys.argv[3] == "server", runtime_folder=True) as display:
        print(display.name, display.runtime_folder, flush=True)
        if sys.argv[2] == "fail":
            raise AssertionError("the test failed")
        if sys.argv[2] == "crash":
            os.kill(os.getpid(), signal.SIGSEGV)
        if sys.argv[2] == "wait":
            time.sleep(60)
    """)

# The same ends for a program that on_xvfb.py runs.
PROGRAM = {"pass": "exit 0", "fail": "exit 7", "crash": "kill -SEGV $$", "wait": "exec sleep 60"}


def server_files(number):
    return ["/tmp/.X%d-lock" % number, "/tmp/.X11-unix/X%d" % number, "/tmp/.tX%d-lock" % number,
            "/var/lib/xkb/server-%d.xkm" % number, "/tmp/server-%d.xkm" % number]


def kill_tree(pid):
    """Kills a process as CTest does at a test's timeout: stopped first, then
    every descendant found by parent pid, depth first, then itself."""
    try:
        os.kill(pid, signal.SIGSTOP)
    except ProcessLookupError:
        return
    for entry in os.listdir("/proc"):
        if entry.isdigit() and (proc_stat(int(entry)) or [None, None])[1] == str(pid):
            kill_tree(int(entry))
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class Leftovers:
    """What the recording Xvfb saw in a case's folder, and what of it stays."""

    def __init__(self, folder):
        self.folder = folder
        self.record = os.path.join(folder, "servers")
        self.bin = os.path.join(folder, "bin")
        os.mkdir(self.bin)
        wrapper = os.path.join(self.bin, "Xvfb")
        with open(wrapper, "w") as f:
            f.write('#!/bin/sh\necho "$$ $PPID $1" >> "%s"\n[ -z "$XVFB_TEST_DELAY" ] || sleep "$XVFB_TEST_DELAY"\n'
                    'while [ -n "$XVFB_TEST_HOLD" ] && [ ! -e "$XVFB_TEST_HOLD" ]; do sleep 0.01; done\n'
                    'exec %s "$@"\n' % (self.record, shutil.which("Xvfb")))
        os.chmod(wrapper, 0o755)

    def env(self, delay=None, hold=None):
        """delay: each server starts that many seconds late; hold: each
        waits until that file exists."""
        e = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"])
        for name, value in (("XVFB_TEST_DELAY", delay), ("XVFB_TEST_HOLD", hold)):
            e.pop(name, None)
            if value:
                e[name] = str(value)
        return e

    def servers(self):
        """(server pid, its parent's pid, display number) of every server started."""
        try:
            with open(self.record) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        return [(int(pid), int(parent), int(display[1:])) for pid, parent, display in map(str.split, lines)]

    def first_server(self, timeout=15):
        end = time.monotonic() + timeout
        while not self.servers():
            if time.monotonic() > end:
                raise AssertionError("no Xvfb started in %ss" % timeout)
            time.sleep(0.01)
        return self.servers()[0]

    def left(self):
        """What of the recorded servers still runs or exists, as readable lines."""
        found = []
        for pid, parent, number in self.servers():
            for who, p in (("Xvfb :%d" % number, pid), ("its parent", parent)):
                if alive(p):
                    found.append("%s, pid %d (%s)" % (who, p, " ".join(cmdline(p))))
            found += [path for path in server_files(number) if os.path.lexists(path)]
        return found

    def clean(self, folders=()):
        """Ends what is left of these servers, removes their files where
        their lock still holds their pid, and removes the folders; returns
        what it did."""
        done = []
        for folder in folders:
            if os.path.lexists(folder):
                shutil.rmtree(folder)
                done.append("removed " + folder)
        for pid, parent, number in self.servers():
            for p, marks in ((pid, ("Xvfb", ":%d" % number)), (parent, ("xdisplay.py",))):
                if all(any(mark in arg for arg in cmdline(p)) for mark in marks):
                    try:
                        os.kill(p, signal.SIGKILL)
                        done.append("killed pid %d" % p)
                    except ProcessLookupError:
                        pass
            try:
                with open("/tmp/.X%d-lock" % number) as f:
                    ours = f.read().strip() == str(pid)
            except OSError:
                ours = False
            if ours:
                for path in reversed(server_files(number)):
                    if os.path.lexists(path):
                        os.unlink(path)
                        done.append("removed " + path)
        return done


class NothingLeft:
    def assertNothingLeft(self, seen, folders=()):
        """Ends and removes what of the recorded servers, and of the runtime
        folders, is left (naming it)."""
        self.assertTrue(seen.servers(), "no Xvfb was started")

        def remaining():
            return seen.left() + [f for f in folders if os.path.lexists(f)]
        end = time.monotonic() + PROMPTLY
        while remaining() and time.monotonic() < end:
            time.sleep(0.02)
        left = remaining()
        if left:
            done = seen.clean(folders)
            time.sleep(0.5)
            self.fail("left %.1fs after the test's end:\n  %s\ncleaned up:\n  %s\nstill there:\n  %s"
                      % (PROMPTLY, "\n  ".join(left), "\n  ".join(done) or "nothing",
                         "\n  ".join(remaining()) or "nothing"))


class Ends(NothingLeft):
    """The ways a test process can end, for each kind of Display user."""
    EXPECTED = {}

    @in_temp_folder("xdisplay_test.")
    def run_case(self, folder, end, stop=None, moment=None):
        seen = Leftovers(folder)
        proc = subprocess.Popen(self.command(end), env=seen.env(delay=2 if moment == "start" else None),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            if moment == "start":
                seen.first_server()
            elif moment == "lock":
                number = seen.first_server()[2]
                deadline = time.monotonic() + 15
                while not os.path.exists("/tmp/.X%d-lock" % number) and time.monotonic() < deadline:
                    pass
            first = proc.stdout.readline() if moment == "running" else ""
            if moment == "running":
                self.assertTrue(first.startswith(":"), first)
            if stop == "server":
                # Its files go at once, while the test still holds the display.
                pid, _, number = seen.first_server()
                os.kill(pid, signal.SIGKILL)
                deadline = time.monotonic() + PROMPTLY
                while time.monotonic() < deadline and [p for p in server_files(number) if os.path.lexists(p)]:
                    time.sleep(0.02)
                early = [p for p in server_files(number) if os.path.lexists(p)]
            if stop in ("term", "server"):
                proc.send_signal(signal.SIGTERM)
            elif stop == "tree":
                kill_tree(proc.pid)
            out, err = proc.communicate(timeout=30)
        finally:
            if proc.poll() is None:
                kill_tree(proc.pid)
                proc.wait()
        # The runtime folder that a Display user printed after its display.
        self.assertNothingLeft(seen, (first + out).partition("\n")[0].split()[1:])
        if stop == "server":
            self.assertEqual(early, [], "left while the test ran on")
            stop = "term"
        self.assertEqual(proc.returncode, self.EXPECTED[stop or end],
                         "stdout:\n%s\nstderr:\n%s" % (out, err))

    def test_pass(self):
        self.run_case("pass")

    def test_fail(self):
        self.run_case("fail")

    def test_crash(self):
        self.run_case("crash")

    def test_sigterm_before_the_server_starts(self):
        self.run_case("wait", "term", "start")

    def test_sigterm_as_the_server_takes_its_lock(self):
        self.run_case("wait", "term", "lock")

    def test_sigterm_while_the_program_runs(self):
        self.run_case("wait", "term", "running")

    def test_tree_killed_before_the_server_starts(self):
        self.run_case("wait", "tree", "start")

    def test_tree_killed_as_the_server_takes_its_lock(self):
        self.run_case("wait", "tree", "lock")

    def test_tree_killed_while_the_program_runs(self):
        self.run_case("wait", "tree", "running")

    def test_server_killed_while_the_program_runs(self):
        self.run_case("wait", "server", "running")


class OnXvfbLeavesNoServer(Ends, unittest.TestCase):
    EXPECTED = {"pass": 0, "fail": 7, "crash": 128 + signal.SIGSEGV, "term": 128 + signal.SIGTERM,
                "tree": -signal.SIGKILL}

    def command(self, end):
        return [sys.executable, LAUNCHER, "/bin/sh", "-c", 'echo "$DISPLAY"; ' + PROGRAM[end]]

    @in_temp_folder("xdisplay_test.")
    def test_ctest_timeout(self, folder):
        seen = Leftovers(folder)
        project = os.path.join(folder, "project")
        os.mkdir(project)
        with open(os.path.join(project, "CMakeLists.txt"), "w") as f:
            f.write(textwrap.dedent("""\
                cmake_minimum_required(VERSION 3.16)
                project(timeout NONE)
                enable_testing()
                add_test(NAME sleeper COMMAND "%s" "%s" /bin/sh -c "echo $DISPLAY; exec sleep 60")
                set_tests_properties(sleeper PROPERTIES TIMEOUT 2)
                """ % (sys.executable, LAUNCHER)))
        build = os.path.join(folder, "build")
        r = subprocess.run([os.environ.get("CMAKE_COMMAND", "cmake"), "-S", project, "-B", build], env=seen.env(),
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        r = subprocess.run([os.environ.get("CTEST_COMMAND", "ctest"), "--output-on-failure"], cwd=build,
                           env=seen.env(), capture_output=True, text=True, timeout=60)
        self.assertNothingLeft(seen)
        self.assertIn("***Timeout", r.stdout, r.stdout + r.stderr)


class DisplayUserLeavesNoServer(Ends, unittest.TestCase):
    EXPECTED = {"pass": 0, "fail": 1, "crash": -signal.SIGSEGV, "term": -signal.SIGTERM, "tree": -signal.SIGKILL}

    def command(self, end):
        return [sys.executable, "-c", USER, HERE, end, "server"]


class RuntimeFolderAlone(unittest.TestCase):
    """A Display without a server: its guard owns the runtime folder alone."""

    @in_temp_folder("xdisplay_test.")
    def test_the_folder_goes_however_the_test_ends(self, folder):
        seen = Leftovers(folder)
        for end, stop in (("pass", None), ("crash", None), ("wait", "term"), ("wait", "tree")):
            with self.subTest(end=end, stop=stop):
                proc = subprocess.Popen([sys.executable, "-c", USER, HERE, end, "noserver"], env=seen.env(),
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                try:
                    name, runtime = proc.stdout.readline().split()
                    self.assertEqual(name, "None")
                    self.assertTrue(runtime.startswith("/tmp/lessons-xdg-"), runtime)
                    if end == "wait":
                        self.assertEqual(os.stat(runtime).st_mode & 0o777, 0o700)
                    if stop == "term":
                        proc.send_signal(signal.SIGTERM)
                    elif stop == "tree":
                        kill_tree(proc.pid)
                    proc.communicate(timeout=30)
                finally:
                    if proc.poll() is None:
                        kill_tree(proc.pid)
                    proc.communicate()
                end_by = time.monotonic() + PROMPTLY
                while os.path.lexists(runtime) and time.monotonic() < end_by:
                    time.sleep(0.02)
                if os.path.lexists(runtime):
                    shutil.rmtree(runtime)
                    self.fail("%s was left %.1fs after the test's end (removed now)" % (runtime, PROMPTLY))
        self.assertEqual(seen.servers(), [], "an Xvfb was started")


class TakenNumber(NothingLeft, unittest.TestCase):
    """Another server that takes the drawn number between the guard's look and
    its server's start answers on that number's socket, and holds its lock:
    the guard goes on to another number, and leaves the other server be."""

    @in_temp_folder("xdisplay_test.")
    def test_the_display_is_never_another_servers(self, folder):
        seen = Leftovers(folder)
        go = os.path.join(folder, "go")
        proc = subprocess.Popen([sys.executable, "-c", USER, HERE, "wait", "server"], env=seen.env(hold=go),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        other = None
        try:
            taken = seen.first_server()[2]
            other = subprocess.Popen(["Xvfb", ":%d" % taken, "-nolisten", "tcp"], stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 15
            while not os.path.exists("/tmp/.X11-unix/X%d" % taken) and time.monotonic() < deadline:
                time.sleep(0.01)
            open(go, "w").close()
            name = proc.stdout.readline().split()[0]
            self.assertNotEqual(name, ":%d" % taken)
            self.assertEqual(name, ":%d" % seen.servers()[-1][2])
            with open("/tmp/.X%d-lock" % taken) as f:
                self.assertEqual(int(f.read()), other.pid, "the other server's lock")
            self.assertTrue(os.path.exists("/tmp/.X11-unix/X%d" % taken), "the other server's socket")
            proc.send_signal(signal.SIGTERM)
            proc.communicate(timeout=30)
        finally:
            if proc.poll() is None:
                kill_tree(proc.pid)
                proc.wait()
            if other:
                other.terminate()
                other.wait(10)
        self.assertNothingLeft(seen)


if __name__ == "__main__":
    unittest.main()
