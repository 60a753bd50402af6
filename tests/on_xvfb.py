#!/usr/bin/env python3
"""Runs a test program on its own Xvfb: on_xvfb.py PROGRAM [ARGUMENT...]

The program gets DISPLAY set to a private X server that lives as long as it
runs, and LD_PRELOAD set to TEST_LD_PRELOAD when that is given: a sanitizer
runtime in LD_PRELOAD would be loaded into this interpreter too. The exit
code is the program's; when the X server cannot start it is 1, so that the
test fails rather than passes without a display.
"""
import os
import signal
import subprocess
import sys

from xdisplay import Display


def main(argv):
    if len(argv) < 2:
        print("usage: on_xvfb.py PROGRAM [ARGUMENT...]", file=sys.stderr)
        return 2
    env = dict(os.environ)
    preload = env.pop("TEST_LD_PRELOAD", "")
    if preload:
        env["LD_PRELOAD"] = preload
    # Terminated (at a timeout, say), stop the program on the way out rather
    # than leave it behind; the server goes with this process in any case.
    # While the program is being started there is no process to stop yet:
    # the exit waits until there is.
    starting, pending = [False], [False]

    def terminated(*_):
        if starting[0]:
            pending[0] = True
        else:
            sys.exit(128 + signal.SIGTERM)
    signal.signal(signal.SIGTERM, terminated)
    try:
        display = Display()
    except (OSError, RuntimeError) as e:
        print("on_xvfb.py: no X server for %s: %s" % (argv[1], e), file=sys.stderr)
        return 1
    with display:
        env["DISPLAY"] = display.name
        starting[0] = True
        program = subprocess.Popen(argv[1:], env=env)
        try:
            starting[0] = False
            if pending[0]:
                sys.exit(128 + signal.SIGTERM)
            code = program.wait()
        except BaseException:
            program.kill()
            program.wait()
            raise
    if code < 0:
        print("on_xvfb.py: %s was killed by signal %d" % (argv[1], -code), file=sys.stderr)
        return 128 - code
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv))
