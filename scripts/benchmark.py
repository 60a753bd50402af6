#!/usr/bin/env python3
"""Measures every built lesson under Xvfb and llvmpipe at 1024 by 700.

For each lesson: the time from process start to the first presented frame
(median of 5 runs, and its ratio to lesson 01's), steady frames per second,
the share of a frame's instructions spent in the project's own code
(framework/ and lessons/, by callgrind over 200 frames: the difference of a
250-frame and a 50-frame run, so start-up does not count) and the peak
resident memory. Prints one table and writes it to docs/benchmark.md.
Run through scripts/benchmark.sh, which builds first."""
import os
import platform
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from lessonrun import BUILD_DIR, run_lesson, script_runs  # noqa: E402

OWN = (os.path.join(ROOT, "framework") + os.sep, os.path.join(ROOT, "lessons") + os.sep)
# Input that keeps each lesson busy the way a learner would.
INPUT = "hold 20-100000 W\nhold 20-100000 A\nhold 20-100000 Left\n"


def startup_seconds(lesson):
    times = []
    for _ in range(5):
        run = run_lesson(lesson, "quit 1\n")
        times.append(run.wall[1] - run.started)
    return statistics.median(times)


def steady_fps_and_peak(lesson):
    run = run_lesson(lesson, INPUT + "rss 100 400\nquit 400\n")
    fps = 300 / (run.wall[400] - run.wall[100])
    peak = max([run.peak_rss or 0] + list(run.rss.values()))
    growth = run.rss[400] - run.rss[100]
    return fps, peak, growth


def callgrind_costs(path):
    """Self cost (Ir) per source file of a callgrind output file."""
    names = {}
    costs = {}
    current = None
    skip_next = False

    def name(ref):
        m = re.match(r"\((\d+)\)(?: (.*))?$", ref)
        if not m:
            return ref
        if m.group(2) is not None:
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1), "?")

    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(("fl=", "fi=", "fe=")):
                current = name(line[3:])
            elif line.startswith("calls="):
                skip_next = True
            elif line and (line[0].isdigit() or line[0] in "+-*"):
                if skip_next:
                    skip_next = False
                    continue
                parts = line.split()
                if len(parts) >= 2 and current is not None:
                    costs[current] = costs.get(current, 0) + int(parts[1])
            elif line.startswith(("cfl=", "cfi=", "cfn=")):
                # Defines names too, without changing the current file.
                name(line[4:])
            elif line.startswith("fn="):
                pass
    return costs


def own_share(lesson, folder):
    totals = []
    for frames in (50, 250):
        out = os.path.join(folder, "callgrind-%s-%d.out" % (lesson, frames))
        run_lesson(lesson, INPUT + "quit %d\n" % frames, timeout=3600,
                   wrapper=["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out])
        costs = callgrind_costs(out)
        os.unlink(out)
        own = sum(v for k, v in costs.items() if k.startswith(OWN))
        totals.append((own, sum(costs.values())))
    own = totals[1][0] - totals[0][0]
    every = totals[1][1] - totals[0][1]
    return own / every, every / 200


def machine():
    cpu = platform.processor()
    try:
        with open("/proc/cpuinfo") as f:
            m = re.search(r"model name\s*:\s*(.*)", f.read())
            cpu = m.group(1) if m else cpu
    except OSError:
        pass
    run = run_lesson("lesson01_window", "quit 1\n")
    version = run.stdout_lines[1].replace("OpenGL Version: ", "") if len(run.stdout_lines) > 1 else "?"
    return "%s, %d cores; Xvfb, Mesa llvmpipe (%s)" % (cpu, os.cpu_count(), version)


def main():
    lessons = sorted(d for d in os.listdir(os.path.join(BUILD_DIR, "lessons")) if d.startswith("lesson"))
    if len(sys.argv) > 1:
        lessons = [l for l in lessons if any(l.startswith(a) for a in sys.argv[1:])]
    rows = []
    base = None
    with script_runs("benchmark") as folder:
        for lesson in lessons:
            start = startup_seconds(lesson)
            if lesson.startswith("lesson01") or base is None:
                base = start if lesson.startswith("lesson01") else base
            fps, peak, growth = steady_fps_and_peak(lesson)
            share, per_frame = own_share(lesson, folder)
            rows.append((lesson, start, fps, share, per_frame, peak, growth))
            print("measured", lesson, file=sys.stderr)
        where = machine()
    lines = ["Machine: " + where, "",
             "| lesson | start-up to first frame (ms, median of 5) | vs. lesson 01 | steady frames/s "
             "| own code share of a frame's instructions | instructions per frame | peak resident (MiB) "
             "| growth frame 100 to 400 (KiB) |",
             "|---|---|---|---|---|---|---|---|"]
    for lesson, start, fps, share, per_frame, peak, growth in rows:
        lines.append("| %s | %.0f | %.2f | %.0f | %.3f%% | %.1f M | %.1f | %d |" % (
            lesson, start * 1000, start / base if base else 0, fps, share * 100, per_frame / 1e6, peak / 1024, growth))
    table = "\n".join(lines)
    print(table)
    with open(os.path.join(ROOT, "docs", "benchmark.md"), "w") as f:
        f.write("# Benchmark\n\nWritten by `scripts/benchmark.sh`.\n\n" + table + "\n")


if __name__ == "__main__":
    main()
