"""What the build tests share: where the project and the build that runs
them are, how many jobs their builds may use, and (from tests/tmpdir.py) a
temp folder per test that a pass removes and a failure keeps, naming it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tmpdir import files_below, honour_tmpdir, in_temp_folder  # noqa: E402,F401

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
