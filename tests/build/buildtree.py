"""What the build tests share: where the project and the build that runs
them are, and a temp folder per test that a pass removes and a failure
keeps, naming it."""
import functools
import os
import shutil
import tempfile
import traceback

SOURCE_DIR = os.environ.get("LESSONS_SOURCE_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BUILD_DIR = os.environ.get("LESSONS_BUILD_DIR") or os.path.join(SOURCE_DIR, "build")
CMAKE = os.environ.get("CMAKE_COMMAND") or "cmake"
GENERATOR = os.environ.get("LESSONS_GENERATOR", "")


def in_temp_folder(prefix):
    """Runs the test with a fresh temp folder as its argument: removed when
    the test passes, kept and named in the failure when it fails."""
    def decorate(test):
        @functools.wraps(test)
        def wrapper(self):
            folder = tempfile.mkdtemp(prefix=prefix)
            try:
                test(self, folder)
            except BaseException:
                raise AssertionError("%sfiles kept in: %s" % (traceback.format_exc(), folder)) from None
            shutil.rmtree(folder)
        return wrapper
    return decorate


def files_below(folder):
    """The files below a folder, as paths relative to it."""
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, files in os.walk(folder) for f in files)
