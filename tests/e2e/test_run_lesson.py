"""run-lesson.sh on a machine without a display says so, before it installs or builds anything."""
import os
import shutil
import subprocess
import unittest

from lessonrun import LessonTest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "run-lesson.sh")
NO_DISPLAY = ("No display (DISPLAY and WAYLAND_DISPLAY are not set): run it in a desktop session, "
              "or under xvfb-run (xvfb-run -a ./run-lesson.sh 6).\n")


class NoDisplay(LessonTest):
    def run_copy(self, name, display_env):
        # The script alone, away from the source tree: any step past the
        # check fails at once (no scripts/), and would show as a new file.
        copy = os.path.join(self.folder(), name)
        os.mkdir(copy)
        shutil.copy(SCRIPT, copy)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(display_env)
        r = subprocess.run(["./run-lesson.sh", "6"], cwd=copy, env=env, capture_output=True, text=True,
                           timeout=60)
        self.assertEqual(os.listdir(copy), ["run-lesson.sh"])
        return r

    def test_without_a_display_one_line_and_a_failure_before_any_step(self):
        for name, display_env in (("unset", {}), ("empty", {"DISPLAY": "", "WAYLAND_DISPLAY": ""}),
                                  ("empty-x", {"DISPLAY": ""})):
            with self.subTest(name):
                r = self.run_copy(name, display_env)
                self.assertEqual((r.stdout, r.stderr), ("", NO_DISPLAY))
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
