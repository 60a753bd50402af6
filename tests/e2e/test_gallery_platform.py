"""On a processor other than x86-64 the gallery is neither checked nor
written, saying why; setarch i686 makes uname say so for a command."""
import os
import re
import shutil
import subprocess
import sys
import unittest

from lessonrun import LessonTest
from tmpdir import files_below  # tests/, which lessonrun puts on the path

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import gallery  # noqa: E402

MAKE_GALLERY = os.path.join(HERE, "..", "..", "scripts", "make-gallery.sh")
REFUSAL = "The gallery is drawn by llvmpipe for x86-64 processors; this is i686: no pictures written.\n"


@unittest.skipUnless(gallery.ON_X86_64, gallery.NOT_X86_64)
class OtherProcessor(LessonTest):
    def make_gallery(self, name, arch):
        # The script alone, in a tree of its own: past the check it fails at
        # once (no install-deps.sh beside it), and anything it wrote would show.
        top = os.path.join(self.folder(), name)
        os.makedirs(os.path.join(top, "scripts"))
        shutil.copy(MAKE_GALLERY, os.path.join(top, "scripts"))
        r = subprocess.run(arch + ["scripts/make-gallery.sh"], cwd=top, capture_output=True, text=True,
                           stdin=subprocess.DEVNULL, timeout=60)
        self.assertEqual(files_below(top), ["scripts/make-gallery.sh"])
        return r

    def test_make_gallery_refuses_before_any_step(self):
        r = self.make_gallery("i686", ["setarch", "i686"])
        self.assertEqual((r.stdout, r.stderr), ("", REFUSAL))
        self.assertEqual(r.returncode, 1)

    def test_make_gallery_goes_on_to_the_set_up_on_x86_64(self):
        r = self.make_gallery("x86_64", [])
        self.assertIn("scripts/install-deps.sh", r.stderr)
        self.assertNotIn("x86-64 processors", r.stderr)
        self.assertNotEqual(r.returncode, 0)

    def test_the_check_is_skipped_saying_why(self):
        # Only the Gallery class, so this test cannot recurse; a build folder
        # that holds nothing makes any lesson run fail, and a temporary folder
        # of its own shows any file a run would leave.
        tmp = os.path.join(self.folder(), "tmp")
        os.mkdir(tmp)
        env = dict(os.environ, TMPDIR=tmp, LESSONS_BUILD_DIR=os.path.join(self.folder(), "nobuild"))
        r = subprocess.run(["setarch", "i686", sys.executable, "-m", "unittest", "-v", "test_gallery.Gallery"],
                           cwd=HERE, env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(re.findall(r" \.\.\. skipped '(.*)'$", r.stderr, re.M),
                         ["the gallery is drawn by llvmpipe for x86-64 processors; this is i686"], r.stderr)
        self.assertRegex(r.stderr, r"\nRan 1 test in .*\n\nOK \(skipped=1\)\n$")
        self.assertEqual(os.listdir(tmp), [])


if __name__ == "__main__":
    unittest.main()
