#!/usr/bin/env python3
"""Cold starts of several builds side by side: exec to the first presented frame
in a window (bench/window.py's measure), the builds taken in turn run by run so
that a machine's changing load falls on all of them alike.

  bench/cold_start.py RUNS BINARY [BINARY...]

Prints one line a build: the median and spread of its runs, in milliseconds.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window  # noqa: E402


def main():
    if len(sys.argv) < 3 or not sys.argv[1].isdigit() or int(sys.argv[1]) < 1:
        sys.exit("usage: bench/cold_start.py RUNS BINARY [BINARY...]")
    runs, builds = int(sys.argv[1]), sys.argv[2:]
    for b in builds:
        if not os.access(b, os.X_OK):
            sys.exit(f"bench/cold_start.py: {b} is not a program that can be run")
    display = window.Display()
    if not display.env.get("DISPLAY"):
        sys.exit("bench/cold_start.py: no display and no Xvfb")
    try:
        times = window.cold_starts(builds, display, runs)
    except window.ChildFailed as e:
        sys.exit(f"bench/cold_start.py: {e}")
    finally:
        display.close()
    for b, t in times.items():
        print(f"{b}: {t['median_ms']:.0f} ms ({t['min_ms']:.0f}-{t['max_ms']:.0f}, {runs} runs)")


if __name__ == "__main__":
    main()
