"""What this processor can do, for tests whose result follows it."""


def cpu_flags(path="/proc/cpuinfo"):
    """The feature flags of the first processor, as the kernel lists them."""
    try:
        with open(path) as f:
            for line in f:
                if line.startswith("flags"):
                    return set(line.split(":", 1)[1].split())
    except OSError:
        pass
    return set()
