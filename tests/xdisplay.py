"""A private X server (Xvfb) for a test, on a display of its own."""
import os
import random
import socket
import subprocess
import time


class Display:
    """A private Xvfb.

    The display number is drawn at random from a wide range rather than taken
    as the lowest free one: an Xvfb that is shutting down removes its socket
    after its lock, so a new server that took over the same number at once
    would lose its socket. It never resets: by default a server resets when
    its last client leaves, and a program that connects meanwhile (while an
    interact callback's xdotool comes and goes) can fail to open the display:
    SDL's video start fails, SDL_CreateWindow starts it again, and the GL
    attributes set in between are lost (a compatibility context)."""

    def __init__(self, width=1280, height=1024):
        rnd = random.SystemRandom()
        for _ in range(20):
            number = rnd.randrange(100, 30000)
            if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
                continue
            self.proc = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp",
                 "-noreset"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if self._accepts(number):
                self.name = ":%d" % number
                return
            self.proc.kill()
            self.proc.wait()
        raise RuntimeError("Xvfb did not start")

    def _accepts(self, number, timeout=15):
        """Waits until the server listens on its socket (False if it ended)."""
        end = time.time() + timeout
        while time.time() < end:
            if self.proc.poll() is not None:
                return False
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                s.connect("/tmp/.X11-unix/X%d" % number)
                return True
            except OSError:
                time.sleep(0.02)
            finally:
                s.close()
        return False

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
