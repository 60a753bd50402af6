"""The tests' temporary folder is TMPDIR, else /tmp. For a TMPDIR that names
no folder Python's tempfile quietly takes /tmp, or even the working
directory; the tests fail instead, naming the folder they could not make."""
import os
import tempfile


def honour_tmpdir():
    if os.environ.get("TMPDIR"):
        tempfile.tempdir = os.environ["TMPDIR"]
