"""A private X server (Xvfb) for a test, on a display of its own, and a
private runtime folder (XDG_RUNTIME_DIR) in /tmp.

Both belong to a guard process that is not the test's descendant, so that no
end of the test leaves them behind: CTest's timeout kills the test's whole
tree (found by parent pid) with SIGKILL, and a server killed that way leaves
its lock and socket in /tmp for good. The guard watches a pipe whose only
writer is the test process; when that closes (the display closed, or the test
died in any way) it stops the server, removes what the server could not, and
removes the runtime folder. Run as a script, this file is the guard."""
import ctypes
import os
import random
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

LOCK = "/tmp/.X%d-lock"
SOCKET = "/tmp/.X11-unix/X%d"
TEMP_LOCK = "/tmp/.tX%d-lock"
# What a killed server leaves besides the lock it was taking: its socket, its
# compiled keymap (in /tmp where /var/lib/xkb is not writable), and its lock,
# last, as that keeps the number its own.
LEFTOVERS = (SOCKET, "/var/lib/xkb/server-%d.xkm", "/tmp/server-%d.xkm", LOCK)
# The runtime folders: short whatever TMPDIR is, as the Unix socket paths
# that programs make in them must stay within 108 bytes.
RUNTIME_PARENT, RUNTIME_PREFIX = "/tmp", "lessons-xdg-"
PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36


class Display:
    """A private Xvfb (none with server=False), and on request a private
    runtime folder, both owned by one guard.

    The display number is drawn at random from a wide range rather than taken
    as the lowest free one: an Xvfb that is shutting down removes its socket
    after its lock, so a new server that took over the same number at once
    would lose its socket. It never resets: by default a server resets when
    its last client leaves, and a program that connects meanwhile (while an
    interact callback's xdotool comes and goes) can fail to open the display:
    SDL's video start fails, SDL_CreateWindow starts it again, and the GL
    attributes set in between are lost (a compatibility context)."""

    def __init__(self, width=1280, height=1024, server=True, runtime_folder=False):
        """server=False gives no X server (name stays None); runtime_folder
        asks for the runtime folder too (runtime_folder is its path)."""
        self.name = None
        self.runtime_folder = None
        # Both ends are close-on-exec: the programs the test runs do not
        # hold the display open.
        watch, self._watch = os.pipe()
        status, status_w = os.pipe()
        self._status = os.fdopen(status)
        try:
            try:
                guard = [sys.executable, "-I", "-S", os.path.abspath(__file__)]
                size = (width, height) if server else (0, 0)
                starter = subprocess.Popen(guard + [str(n) for n in (watch, status_w, *size, int(runtime_folder))],
                                           pass_fds=(watch, status_w), stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                           start_new_session=True)
            finally:
                os.close(watch)
                os.close(status_w)
            starter.wait()
            for line in self._status:
                word, _, rest = line.strip().partition(" ")
                if word == "display":
                    self.name = rest
                elif word == "runtime":
                    self.runtime_folder = rest
                elif word == "ready":
                    break
                else:
                    raise RuntimeError(rest)
            else:
                raise RuntimeError("the guard ended before it was ready")
        except BaseException:
            self.close()
            raise

    def close(self):
        """Returns when the server and its files are gone."""
        if self._watch is None:
            return
        os.close(self._watch)
        self._watch = None
        self._status.read()  # the guard's end closes as it exits
        self._status.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _children():
    with open("/proc/self/task/%d/children" % os.getpid()) as f:
        return [int(pid) for pid in f.read().split()]


def _stop(server, number):
    """Ends the server, whatever it left running, and the files it left."""
    if server.poll() is None:
        server.terminate()
        try:
            server.wait(2)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
    # Its own children (the keymap compiler) came to the guard, a subreaper.
    while True:
        for pid in _children():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            os.waitpid(-1, 0)
        except ChildProcessError:
            break
    # The number is the server's as long as its lock holds its pid.
    if _holds(TEMP_LOCK % number, server.pid):
        os.unlink(TEMP_LOCK % number)
    if _holds(LOCK % number, server.pid):
        for pattern in LEFTOVERS:
            try:
                os.unlink(pattern % number)
            except FileNotFoundError:
                pass


def _holds(lock, pid):
    try:
        with open(lock) as f:
            return f.read().strip() == str(pid)
    except OSError:
        return False


def _answers(server, number, watch, timeout=15):
    """True once the server listens on its socket, False if it ended or did
    not answer in time, None if the test went first. Another server that
    took the number first answers on the same socket: the lock tells them
    apart."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if server.poll() is not None:
            return False
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(SOCKET % number)
            if _holds(LOCK % number, server.pid):
                return True
        except OSError:
            pass
        finally:
            s.close()
        if select.select([watch], [], [], 0.02)[0]:
            return None
    return False


def _start(libc, watch, width, height):
    """The server and its number, or (None, None) when the test went first."""
    guard = os.getpid()

    def dies_with_guard():
        libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
        if os.getppid() != guard:
            os._exit(1)

    rnd = random.SystemRandom()
    for _ in range(20):
        number = rnd.randrange(100, 30000)
        if os.path.lexists(LOCK % number) or os.path.lexists(SOCKET % number):
            continue
        server = subprocess.Popen(
            ["Xvfb", ":%d" % number, "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp", "-noreset"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=dies_with_guard)
        up = _answers(server, number, watch)
        if up:
            return server, number
        _stop(server, number)
        if up is None:
            return None, None
    raise RuntimeError("no display number answered")


def _guard(watch, status, width, height, runtime_folder):
    starter = os.getpid()
    if os.fork():
        os._exit(0)
    # Nothing is made before the guard has left the test's tree.
    while os.getppid() == starter:
        time.sleep(0.001)
    os.chdir("/")
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1)
    server, folder = None, None
    try:
        report = ""
        if runtime_folder:
            failed = "no runtime folder"
            folder = tempfile.mkdtemp(prefix=RUNTIME_PREFIX, dir=RUNTIME_PARENT)
            report += "runtime %s\n" % folder
        if width:
            failed = "Xvfb did not start"
            server, number = _start(libc, watch, width, height)
            if server:
                report += "display :%d\n" % number
        report += "ready\n"
    except Exception as e:
        report = "error %s: %s\n" % (failed, e)
    try:
        os.write(status, report.encode())
    except OSError:
        pass
    if server:
        pidfd = os.pidfd_open(server.pid)
        if watch not in select.select([watch, pidfd], [], [])[0]:
            _stop(server, number)  # it ended by itself: its files go now, not when the test ends
    select.select([watch], [], [])
    if server:
        _stop(server, number)
    if folder:
        shutil.rmtree(folder, ignore_errors=True)
    os.close(status)


if __name__ == "__main__":
    _guard(*map(int, sys.argv[1:]))
