"""run-lesson.sh on a machine without a display says so, before it installs or builds anything."""
import os
import shutil
import subprocess
import unittest

from lessonrun import LessonTest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "run-lesson.sh")
NO_DISPLAY = ("No display (DISPLAY and WAYLAND_DISPLAY are not set): run it in a desktop session, or under a "
              "virtual one: {sudo}apt-get update && {sudo}apt-get install -y xvfb xauth, then xvfb-run -a "
              "./run-lesson.sh{args}\n")


class NoDisplay(LessonTest):
    def run_copy(self, name, display_env, args=("6",), uid=None):
        # The script alone, away from the source tree: any step past the
        # check fails at once (no scripts/), and would show as a new file.
        # uid: what `id -u` says, through a stand-in on PATH.
        copy = os.path.join(self.folder(), name)
        os.mkdir(copy)
        shutil.copy(SCRIPT, copy)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(display_env)
        if uid is not None:
            bin_dir = os.path.join(self.folder(), name + "-bin")
            os.mkdir(bin_dir)
            with open(os.path.join(bin_dir, "id"), "w") as f:
                f.write("#!/bin/sh\necho %d\n" % uid)
            os.chmod(os.path.join(bin_dir, "id"), 0o755)
            env["PATH"] = bin_dir + os.pathsep + env["PATH"]
        r = subprocess.run(["./run-lesson.sh"] + list(args), cwd=copy, env=env, capture_output=True, text=True,
                           timeout=60)
        self.assertEqual(os.listdir(copy), ["run-lesson.sh"])
        return r

    def test_without_a_display_one_line_that_says_how_to_get_one_and_a_failure_before_any_step(self):
        # The advice works as given on a machine that has only what
        # run-lesson.sh installs: as root, or with sudo.
        for name, display_env, args, uid, sudo in (
                ("unset", {}, ("6",), 0, ""),
                ("empty", {"DISPLAY": "", "WAYLAND_DISPLAY": ""}, ("6",), 0, ""),
                ("empty-x", {"DISPLAY": ""}, ("6",), 0, ""),
                ("user", {}, ("6",), 1000, "sudo "),
                ("no-argument", {}, (), 0, "")):
            with self.subTest(name):
                r = self.run_copy(name, display_env, args, uid)
                self.assertEqual((r.stdout, r.stderr),
                                 ("", NO_DISPLAY.format(sudo=sudo, args="".join(" " + a for a in args))))
                self.assertEqual(r.returncode, 1)

    def test_either_display_lets_it_go_on_to_the_set_up(self):
        for name, display_env in (("x", {"DISPLAY": ":0"}), ("wayland", {"WAYLAND_DISPLAY": "wayland-0"})):
            with self.subTest(name):
                r = self.run_copy(name, display_env)
                self.assertIn("scripts/install-deps.sh", r.stderr)
                self.assertNotIn("No display", r.stderr)
                self.assertNotEqual(r.returncode, 0)

if __name__ == "__main__":
    unittest.main()
