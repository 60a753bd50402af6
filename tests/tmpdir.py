"""The tests' temporary folder is TMPDIR, else /tmp, and a test's own folder
in it is removed when the test passes and kept, and named, when it does not.

For a TMPDIR that names no folder Python's tempfile quietly takes /tmp, or
even the working directory; the tests fail instead, naming the folder they
could not make."""
import contextlib
import functools
import os
import shutil
import tempfile
import unittest


def honour_tmpdir():
    if os.environ.get("TMPDIR"):
        tempfile.tempdir = os.environ["TMPDIR"]


@contextlib.contextmanager
def kept_on_failure(prefix):
    """A fresh folder for the block: removed when it passes or is skipped,
    kept when it fails, errs or is interrupted, and named in a note of what
    it raised. The outcome itself is left as it is: a skip stays a skip and
    Ctrl-C still stops the run."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        yield folder
    except unittest.SkipTest:
        shutil.rmtree(folder)
        raise
    except BaseException as e:
        e.add_note("files kept in: " + folder)
        raise
    shutil.rmtree(folder)


def in_temp_folder(prefix):
    """A test method (or a helper of one) run with such a folder as its
    first argument after self."""
    def decorate(test):
        @functools.wraps(test)
        def wrapper(self, *args, **kwargs):
            with kept_on_failure(prefix) as folder:
                return test(self, folder, *args, **kwargs)
        return wrapper
    return decorate


def files_below(folder):
    """The files below a folder, as paths relative to it."""
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, files in os.walk(folder) for f in files)
