"""What the build tests share: where the project and the build that runs
them are, how many jobs their builds may use, and a temp folder per test
that a pass removes and a failure keeps, naming it."""
import functools
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tmpdir import honour_tmpdir  # noqa: E402

honour_tmpdir()

SOURCE_DIR = os.environ.get("LESSONS_SOURCE_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BUILD_DIR = os.environ.get("LESSONS_BUILD_DIR") or os.path.join(SOURCE_DIR, "build")
CMAKE = os.environ.get("CMAKE_COMMAND") or "cmake"
GENERATOR = os.environ.get("LESSONS_GENERATOR", "")


def build_jobs(environ=os.environ):
    """The parallel jobs of a build: JOBS, as run-tests.sh takes it, else
    every core."""
    value = environ.get("JOBS", "")
    if not value:
        return os.cpu_count() or 2
    if not value.isdigit() or int(value) < 1:
        raise ValueError("JOBS must be a whole number of at least 1, not %r" % value)
    return int(value)


def in_temp_folder(prefix):
    """Runs the test with a fresh temp folder as its argument: removed when
    the test passes or is skipped, kept when it fails, errs or is
    interrupted, and named in what is reported. The outcome itself is left
    as it is: a skip stays a skip and Ctrl-C still stops the run."""
    def decorate(test):
        @functools.wraps(test)
        def wrapper(self):
            folder = tempfile.mkdtemp(prefix=prefix)
            try:
                test(self, folder)
            except unittest.SkipTest:
                shutil.rmtree(folder)
                raise
            except BaseException as e:
                e.add_note("files kept in: " + folder)
                raise
            shutil.rmtree(folder)
        return wrapper
    return decorate


def files_below(folder):
    """The files below a folder, as paths relative to it."""
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, files in os.walk(folder) for f in files)
