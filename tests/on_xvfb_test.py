"""The launcher of the GL test programs (on_xvfb.py)."""
import os
import subprocess
import sys
import unittest

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "on_xvfb.py")


def launch(command, **env):
    e = dict(os.environ, DISPLAY=":9999", **env)
    return subprocess.run([sys.executable, LAUNCHER, "/bin/sh", "-c", command], env=e, capture_output=True,
                          text=True, timeout=60)


class OnXvfb(unittest.TestCase):
    def test_the_program_runs_on_a_private_server_with_the_preload_and_gives_its_exit_code(self):
        for end, code in (("exit 0", 0), ("exit 7", 7), ("kill -SEGV $$", 128 + 11)):
            with self.subTest(end=end):
                r = launch('xdotool getdisplaygeometry && echo "$DISPLAY|$LD_PRELOAD|$TEST_LD_PRELOAD"; ' + end,
                           TEST_LD_PRELOAD="libm.so.6")
                self.assertEqual(r.returncode, code, r.stderr)
                geometry, seen = r.stdout.splitlines()
                self.assertEqual(geometry, "1280 1024")
                display, preload, passed_on = seen.split("|")
                self.assertNotEqual(display, ":9999")
                self.assertEqual((preload, passed_on), ("libm.so.6", ""))
                # The server ended with the program.
                self.assertFalse(os.path.exists("/tmp/.X11-unix/X" + display[1:]), display)

    def test_without_an_x_server_the_program_does_not_run_and_the_test_fails(self):
        r = launch("echo ran", PATH="/nonexistent")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stdout, "")
        self.assertIn("no X server for /bin/sh", r.stderr)


if __name__ == "__main__":
    unittest.main()
