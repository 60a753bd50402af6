"""Runs an unmodified lesson program for the end-to-end tests.

Each run gets a temporary copy of the lesson's ready-to-run folder (which a
test may change before the start), its own private Xvfb, SDL held to X11 and
the preloaded frame harness driven by a script (see README.md). The result
holds the exact standard output and error, the exit code, the frames the
script saved and the per-frame log (clock and window title).

The runs of a LessonTest go into one folder of that test in the temporary
folder: removed when it passed, kept when it failed, and named in every
failure's message. A script's runs (the gallery, the benchmark) go into one
folder of the script, through script_runs.
"""
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from images import png_rows

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tmpdir import honour_tmpdir  # noqa: E402
from xdisplay import Display  # noqa: E402

honour_tmpdir()

BUILD_DIR = os.environ.get("LESSONS_BUILD_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build")
HARNESS_LIB = os.environ.get("HARNESS_LIB") or os.path.join(BUILD_DIR, "tests", "libframeharness.so")
IMAGETEXELS = os.environ.get("IMAGETEXELS") or os.path.join(BUILD_DIR, "tests", "imagetexels")


def image_texels(path):
    """A 24-bit image as the texture loader hands it to GL, decoded by the
    same library (imagetexels): (width, height, RGB bytes, rows from the
    bottom)."""
    data = subprocess.run([IMAGETEXELS, path], check=True, capture_output=True).stdout
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    return width, height, header[3]


class Frame:
    """One saved frame, RGB, rows top-down as on screen."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not m:
            raise ValueError("not a PPM frame: " + path)
        self.width, self.height = int(m.group(1)), int(m.group(2))
        self.data = data[m.end():]
        self.path = path

    def px(self, x, y):
        """Pixel (x, y) counted from the top left, as (r, g, b)."""
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def gl(self, x, y):
        """Pixel (x, y) counted from the bottom left, as GL counts."""
        return self.px(x, self.height - 1 - y)

    def count(self, predicate, step=1):
        """Number of pixels (on a grid of the given step) whose colour matches."""
        n = 0
        for y in range(0, self.height, step):
            row = y * self.width * 3
            for x in range(0, self.width, step):
                i = row + x * 3
                if predicate(tuple(self.data[i:i + 3])):
                    n += 1
        return n

    def save_png(self, path):
        """Writes the frame as PNG (for the gallery and for looking at it)."""
        rows = [self.data[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height)]
        with open(path, "wb") as f:
            f.write(png_rows(self.width, self.height, 3, rows, level=9))


class Run:
    def __init__(self):
        self.stdout = ""
        self.stderr = ""
        self.returncode = None
        self.workdir = None
        self.outdir = None
        self.log = []
        self.frames = {}
        self.titles = {}
        self.ticks = {}
        self.sizes = {}
        self.wall = {}        # time.monotonic() of each frame's presentation
        self.rss = {}         # resident KiB after the frames the script names
        self.peak_rss = None  # peak resident KiB of the whole run
        self.started = None   # time.monotonic() just before the program started

    @property
    def stdout_lines(self):
        return self.stdout.splitlines()

    @property
    def stderr_lines(self):
        return self.stderr.splitlines()

    @property
    def frame_count(self):
        return max(self.titles) if self.titles else 0


def close_enough(actual, expected, tolerance=3):
    return all(abs(int(a) - int(e)) <= tolerance for a, e in zip(actual, expected))


def lesson_dir(lesson):
    path = os.path.join(BUILD_DIR, "lessons", lesson)
    if not os.path.isfile(os.path.join(path, lesson)):
        raise RuntimeError("lesson not built: " + path)
    return path


def run_lesson(lesson, script="", prepare=None, interact=None, timeout=60, env=None,
               display=True, preload=True, keep=False, wrapper=()):
    """Runs a lesson to its end and returns a Run.

    script   -- the harness script text (a quit action ends the run).
    prepare  -- called with the run folder before the start, to change data.
    interact -- called with (process, display name, Run) while the program
                runs, for input through the real X server; it returns when
                it has done its part.
    env      -- extra environment variables; a value of None removes one.
    display  -- False runs without any X server.
    preload  -- False runs without the harness (real clock, no frames).
    wrapper  -- a command that runs the program (valgrind, for example).
    """
    base = tempfile.mkdtemp(prefix=lesson + "-", dir=_current.folder() if _current else None)
    try:
        run = Run()
        run.workdir = os.path.join(base, "run")
        run.outdir = os.path.join(base, "out")
        shutil.copytree(lesson_dir(lesson), run.workdir)
        os.mkdir(run.outdir)
        if prepare:
            prepare(run.workdir)
        script_path = os.path.join(base, "script")
        with open(script_path, "w") as f:
            f.write(script)

        e = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": base, "SDL_VIDEODRIVER": "x11"}
        for k in ("GALLIUM_OVERRIDE_CPU_CAPS", "LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if k in os.environ:
                e[k] = os.environ[k]
        if preload:
            e["LD_PRELOAD"] = (os.environ.get("HARNESS_PRELOAD_FIRST", "") + " " + HARNESS_LIB).strip()
            e["HARNESS_SCRIPT"] = script_path
            e["HARNESS_OUT"] = run.outdir
        # A private runtime folder with a short path, as a session's
        # (/run/user/UID): the Unix socket paths that libwayland tries in it
        # must stay within 108 bytes whatever TMPDIR is. It holds nothing to
        # keep, so it goes with the run: the display's guard owns it, and
        # removes it however the test ends.
        with Display(server=display, runtime_folder=True) as session:
            e["XDG_RUNTIME_DIR"] = session.runtime_folder
            if session.name:
                e["DISPLAY"] = session.name
            for k, v in (env or {}).items():
                if v is None:
                    e.pop(k, None)
                else:
                    e[k] = v
            exe = os.path.join(run.workdir, lesson)
            with _running_lock:
                if _stopped:
                    raise KeyboardInterrupt
                run.started = time.monotonic()
                proc = subprocess.Popen(list(wrapper) + [exe], cwd=run.workdir, env=e, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                _running.add(proc)
            try:
                if interact:
                    interact(proc, session.name, run)
                run.stdout, run.stderr = proc.communicate(timeout=timeout)
            except BaseException as exc:
                proc.kill()
                out, err = proc.communicate()
                if isinstance(exc, KeyboardInterrupt):
                    raise
                raise AssertionError("%s did not end in %ss\nstdout:\n%s\nstderr:\n%s" % (lesson, timeout, out, err))
            finally:
                with _running_lock:
                    _running.discard(proc)
            run.returncode = proc.returncode

        read_output(run)
        if not keep:
            shutil.rmtree(run.workdir, ignore_errors=True)
        return run
    except KeyboardInterrupt:
        raise
    except BaseException as exc:
        exc.add_note("files of the run kept in: " + base)
        raise


# The lesson processes that run now, from any thread, for stop_runs.
_running = set()
_running_lock = threading.Lock()
_stopped = False


def stop_runs():
    """Kills every lesson run going on in other threads and makes every later
    start raise KeyboardInterrupt: for a test whose threads run lessons, when
    it is interrupted, so that its runs end now rather than one by one."""
    global _stopped
    with _running_lock:
        _stopped = True
        for proc in _running:
            proc.kill()


def read_output(run):
    log = os.path.join(run.outdir, "frames.log")
    if os.path.exists(log):
        with open(log) as f:
            run.log = f.read().splitlines()
    for line in run.log:
        m = re.match(r"frame (\d+) ticks (\d+) wall (\d+) size (\d+)x(\d+) title (.*)$", line)
        if m:
            n = int(m.group(1))
            run.ticks[n] = int(m.group(2))
            run.wall[n] = int(m.group(3)) / 1e6
            run.sizes[n] = (int(m.group(4)), int(m.group(5)))
            run.titles[n] = m.group(6)
            continue
        m = re.match(r"rss (\d+) (-?\d+) kib$", line)
        if m:
            run.rss[int(m.group(1))] = int(m.group(2))
            continue
        m = re.match(r"peak rss (-?\d+) kib$", line)
        if m:
            run.peak_rss = int(m.group(1))
    for name in os.listdir(run.outdir):
        m = re.match(r"frame_(\d+)\.ppm$", name)
        if m:
            run.frames[int(m.group(1))] = Frame(os.path.join(run.outdir, name))


def wait_for(predicate, timeout=20, interval=0.05):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError("timed out waiting")


def x_window(display, title_part, timeout=20):
    """The X window id of the lesson's window, once it is mapped."""
    def find():
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_part],
                           env={"DISPLAY": display, "PATH": os.environ.get("PATH", "")},
                           capture_output=True, text=True)
        ids = r.stdout.split()
        return ids[0] if ids else None
    return wait_for(find, timeout)


def xdotool(display, *args):
    subprocess.run(["xdotool"] + list(args), check=True,
                   env={"DISPLAY": display, "PATH": os.environ.get("PATH", "")})


def wm_close(display, window):
    """Asks the window to close as a window manager does (WM_DELETE_WINDOW)."""
    tool = os.environ.get("WMCLOSE") or os.path.join(BUILD_DIR, "tests", "wmclose")
    subprocess.run([tool, window], check=True, env={"DISPLAY": display})


def at_sync(run, name, timeout=30):
    """Waits until the program stands at the script's `sync` of that name."""
    path = os.path.join(run.outdir, "frames.log")

    def reached():
        if not os.path.exists(path):
            return False
        with open(path) as f:
            return any(line.rstrip("\n") == "sync " + name for line in f)
    wait_for(reached, timeout, interval=0.01)


def release(run, name):
    """Lets the program go on from the script's `sync` of that name."""
    open(os.path.join(run.outdir, name), "w").close()


def x_capture(display, window, path):
    """The window's content as the X server shows it, as a Frame."""
    subprocess.run(["import", "-window", window, "-depth", "8", "ppm:" + path], check=True,
                   env={"DISPLAY": display, "PATH": os.environ.get("PATH", "")})
    return Frame(path)


def x_title(display, window):
    r = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], capture_output=True, text=True, check=True,
                       env={"DISPLAY": display, "PATH": os.environ.get("PATH", "")})
    m = re.search(r'= "(.*)"$', r.stdout.strip())
    return m.group(1) if m else r.stdout


def frames_logged(run_outdir):
    """Frames presented so far (for interact callbacks)."""
    path = os.path.join(run_outdir, "frames.log")
    if not os.path.exists(path):
        return 0
    with open(path) as f:
        return sum(1 for line in f if line.startswith("frame "))


class _Scope:
    """The folder of one test's runs (or of a script's): made at the first
    run, removed on close unless it failed."""

    def __init__(self, name):
        self.name = name
        self.path = None
        self.failed = False
        self._lock = threading.Lock()  # runs start from several threads at once

    def folder(self):
        with self._lock:
            if self.path is None:
                self.path = tempfile.mkdtemp(prefix=self.name + "-")
            return self.path

    def name_in(self, exc):
        if self.path and hasattr(exc, "add_note"):
            exc.add_note("files kept in: " + self.path)

    def close(self):
        if self.path and not self.failed:
            shutil.rmtree(self.path, ignore_errors=True)
            self.path = None


# Where run_lesson makes its folder: the running test's or script's scope;
# None outside them (the temporary folder itself).
_current = None


def _interrupt(signum, frame):
    raise KeyboardInterrupt


@contextlib.contextmanager
def script_runs(name):
    """Puts the runs of a script (outside the tests) into one folder of its
    own in the temporary folder, and yields that folder. It is removed at
    the end, also when the script is interrupted or terminated; when the
    script fails it is kept and named on standard error."""
    global _current
    scope = _Scope(name)
    outer, _current = _current, scope
    previous = {s: signal.signal(s, _interrupt) for s in (signal.SIGTERM, signal.SIGHUP)}
    try:
        yield scope.folder()
    except KeyboardInterrupt:
        raise
    except BaseException as e:
        scope.failed = not (isinstance(e, SystemExit) and not e.code)
        raise
    finally:
        for s, handler in previous.items():
            signal.signal(s, handler)
        _current = outer
        if scope.failed:
            print("files kept in: " + scope.path, file=sys.stderr)
        scope.close()


class _NamingResult:
    """Passes a test's outcomes on, naming the kept folder in each failure."""

    def __init__(self, result, scope):
        self._result = result
        self._scope = scope
        self.failed = False

    def __getattr__(self, name):
        return getattr(self._result, name)

    def _failure(self, err):
        self.failed = True
        self._scope.name_in(err[1])

    def addFailure(self, test, err):
        self._failure(err)
        self._result.addFailure(test, err)

    def addError(self, test, err):
        self._failure(err)
        self._result.addError(test, err)

    def addSubTest(self, test, subtest, err):
        if err is not None:
            self._failure(err)
        self._result.addSubTest(test, subtest, err)

    def addUnexpectedSuccess(self, test):
        self.failed = True
        self._result.addUnexpectedSuccess(test)


class LessonTest(unittest.TestCase):
    """Assertions shared by the lessons' end-to-end tests, and the folders of
    their runs."""

    def run(self, result=None):
        global _current
        if result is None:
            result = self.defaultTestResult()
        scope = _Scope("%s.%s" % (type(self).__name__, self._testMethodName))
        naming = _NamingResult(result, scope)
        outer, _current = _current, scope
        try:
            super().run(naming)
        finally:
            _current = outer
        scope.failed = naming.failed
        scope.close()
        return result

    def folder(self):
        """The test's own folder, where its runs go: for its other files, kept and named as theirs are."""
        return _current.folder()

    def assertCleanRun(self, run, profile):
        """Exit code 0, the three start lines on standard output, nothing on standard error."""
        self.assertEqual(run.stderr, "")
        lines = run.stdout_lines
        self.assertEqual(len(lines), 3, run.stdout)
        self.assertEqual(lines[0], "Starting Application")
        self.assertRegex(lines[1], r"^OpenGL Version: [34]\.\d+ \(%s Profile\) Mesa \S+$" % profile)
        self.assertEqual(lines[2], "Initialized scene with no errors")
        self.assertEqual(run.returncode, 0)

    def assertColor(self, actual, expected, tolerance=3, msg=None):
        if not close_enough(actual, expected, tolerance):
            self.fail("%s is not %s (tolerance %d)%s" % (actual, expected, tolerance, ": " + msg if msg else ""))
