"""Processes as /proc shows them, for tests that check what a run leaves."""
import os
import signal


def proc_stat(pid):
    """The fields of a process's stat after its name (state, parent pid,
    process group, session, ...), None when there is no such process."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def state(pid):
    """R, S, T (stopped), Z (zombie) and so on; None when there is no such process."""
    return (proc_stat(pid) or [None])[0]


def alive(pid):
    """A process that runs or could run again: not ended, not a zombie (a
    zombie runs nothing, and how soon it is reaped is the machine's affair)."""
    return state(pid) not in (None, "Z")


def cmdline(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().decode(errors="replace").split("\0")
    except OSError:
        return []


def in_session(sid):
    """The live processes of a session."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = proc_stat(int(entry))
            if stat and stat[3] == str(sid) and stat[0] != "Z":
                found.append(int(entry))
    return found


def kill_session(sid):
    """Kills every live process of a session, stopped ones too."""
    for pid in in_session(sid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
