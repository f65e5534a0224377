#!/usr/bin/env python3
"""The window's figures, from the outside, as a player's machine sees them: the
whole process in a real window (a virtual X server of its own when there is no
display), measured through /proc.

  bench/window.py BINARY [--tour SECONDS] [--runs N]

Prints one JSON object: cold start (exec to the first presented frame, noted by
bench/first_frame.c preloaded into the game, and exec to the exit that follows
it; median and spread of N runs), the idle menu's CPU over 10 s
(with the renderer SDL picks and with SDL's software renderer), and the
window's resident memory through a bot's recorded run replayed in the window
(SECONDS long, sampled every 5 s) with the frames' hitches over it (waits
between two frames of more than two display frames while the game was busy).

bench/run and bench/cold_start.py measure several builds with the same
functions, side by side: cold starts taken in turn run by run, the idle CPU
and the memory of every build at once, over the same seconds, each build in a
virtual display of its own (two windows on one display are not alike: the one
on top has the focus, and a window without it draws less).

Easy to break: every run gets a save of its own in a fresh folder, so a first
launch is measured each time and nothing touches the player's own save; and a
game that exits with an error fails the measure instead of lending it a figure.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


def rss_mb(pid):
    with open(f"/proc/{pid}/statm") as f:
        return int(f.read().split()[1]) * PAGE / 2**20


class Display:
    """The display to open windows on: the one there is, or an Xvfb of our own
    (`own`: one of our own even when there is a display)."""

    def __init__(self, own=False):
        self.server = None
        self.env = dict(os.environ)
        # A sound device that takes the sound and plays it nowhere, unless one is
        # asked for: the sound's making and mixing are measured on every machine.
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        if (self.env.get("DISPLAY") and not own) or not shutil.which("Xvfb"):
            if own:
                self.env.pop("DISPLAY", None)
            return
        # A display number no other server holds.
        number = next(n for k in range(300) for n in [300 + (os.getpid() + k) % 300]
                      if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"))
        name = f":{number}"
        self.server = subprocess.Popen(["Xvfb", name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["DISPLAY"] = name
        for _ in range(100):  # the server is up once its socket is there
            if os.path.exists(f"/tmp/.X11-unix/X{name[1:]}"):
                break
            time.sleep(0.05)
        time.sleep(0.2)

    def close(self):
        if self.server:
            self.server.send_signal(signal.SIGTERM)
            self.server.wait()


def displays_for(binaries, display):
    """A display a build for builds measured at once: two windows on one display
    are not alike (the one on top has the focus, and a window without it draws
    less). Without Xvfb for the others, the one display, and they take turns."""
    out = [display]
    for _ in binaries[1:]:
        d = Display(own=True)
        if not d.env.get("DISPLAY"):
            break
        out.append(d)
    return out


def at_once(binaries, displays, measure):
    """measure(binaries, displays) -> {binary: figure}, every build at once on a
    display of its own, or in turn when there are not displays enough."""
    if len(displays) >= len(binaries):
        return measure(binaries, displays)
    out = {}
    for b in binaries:
        out.update(measure([b], displays[:1]))
    return out


def start(binary, display, args, env=None):
    home = tempfile.mkdtemp(prefix="gl-window-")
    e = dict(display.env, HOME=home, GRAVELOCK_SAVE=os.path.join(home, "save.db"), **(env or {}))
    p = subprocess.Popen([binary, *args], env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return p, home


def first_frame_shim(work):
    """bench/first_frame.c built into `work`, or None without a C compiler."""
    cc = shutil.which("cc") or shutil.which("gcc")
    if not cc:
        return None
    out = os.path.join(work, "first_frame.so")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "first_frame.c")
    subprocess.run([cc, "-O2", "-shared", "-fPIC", "-o", out, source, "-ldl"], check=True)
    return out


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC)  # the clock the shim notes its moment on


class ChildFailed(Exception):
    """A measured game that did not do what it was asked."""


def finished(p, binary, args):
    if p.wait() != 0:
        raise ChildFailed(f"{binary} {' '.join(args)} exited with {p.returncode}")


def let_go(p, home):
    """Ends a game still running (a measure that failed on the way) and removes its home."""
    if p.poll() is None:
        p.kill()
        p.wait()
    shutil.rmtree(home, ignore_errors=True)


def summary(figures, runs, to):
    return {"median_ms": statistics.median(figures), "min_ms": min(figures), "max_ms": max(figures), "runs": runs,
            "to": to}


def cold_starts(binaries, display, runs):
    """The cold start of each build, the builds taken in turn run by run, so a
    machine's changing load falls on all of them alike."""
    work = tempfile.mkdtemp(prefix="gl-cold-")
    shim = first_frame_shim(work)
    first = {b: [] for b in binaries}
    gone = {b: [] for b in binaries}
    args = ["--exit-after", "0.001"]
    try:
        for _ in range(runs):
            for binary in binaries:
                note = os.path.join(work, "first_frame")
                if os.path.exists(note):
                    os.remove(note)
                env = {"LD_PRELOAD": shim, "GL_FIRST_FRAME_FILE": note} if shim else {}
                t0 = now()
                p, home = start(binary, display, args, env)
                try:
                    finished(p, binary, args)
                finally:
                    shutil.rmtree(home, ignore_errors=True)
                gone[binary].append((now() - t0) * 1000)
                if os.path.exists(note):
                    first[binary].append((float(open(note).read()) - t0) * 1000)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    out = {}
    for b in binaries:
        # Without the shim, the exit after the first frame stands in for it.
        out[b] = summary(first[b] or gone[b], runs, "first presented frame" if first[b] else "exit after the first frame")
        out[b]["exit_median_ms"] = statistics.median(gone[b])
    return out


def cold_start(binary, display, runs):
    return cold_starts([binary], display, runs)[binary]


def idle_cpu(binaries, displays, env=None):
    """Each build's CPU at the idle menu, every build at once (each on its
    display) over the same 10 s."""
    args = ["--exit-after", "14"]
    started = [(b, *start(b, d, args, env)) for b, d in zip(binaries, displays)]
    try:
        time.sleep(3)  # past the start and the menu's first moments
        c0, t0 = [cpu_seconds(p.pid) for _, p, _ in started], time.perf_counter()
        time.sleep(10)
        c1, t1 = [cpu_seconds(p.pid) for _, p, _ in started], time.perf_counter()
        for b, p, _ in started:
            finished(p, b, args)
    finally:
        for _, p, home in started:
            let_go(p, home)
    return {b: (c1[i] - c0[i]) / (t1 - t0) * 100 for i, (b, _, _) in enumerate(started)}


def tour(binaries, displays, seconds):
    """Each build's resident memory and its frames' hitches through a bot's run
    of SECONDS replayed in its window (each build replays its own recording),
    all at once, each on its display."""
    work = tempfile.mkdtemp(prefix="gl-tour-")
    shim = first_frame_shim(work)
    started = []
    try:
        for i, (binary, display) in enumerate(zip(binaries, displays)):
            log = os.path.join(work, f"tour{i}.log")
            e = dict(os.environ, HOME=work, GRAVELOCK_SAVE=os.path.join(work, f"record{i}.db"))
            record = [binary, "--headless", "--bot", "--seed", "1", "--seconds", str(seconds), "--record", log]
            if subprocess.run(record, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
                raise ChildFailed(f"{' '.join(record)} failed")
            args = ["--replay", log, "--exit-after", str(seconds)]
            frames = {"LD_PRELOAD": shim, "GL_FRAMES_FILE": os.path.join(work, f"frames{i}")} if shim else {}
            started.append((binary, args, *start(binary, display, args, frames)))
        samples = {b: [] for b in binaries}
        t0 = time.perf_counter()
        while any(p.poll() is None for _, _, p, _ in started):
            for b, _, p, _ in started:
                try:
                    samples[b].append((round(time.perf_counter() - t0), rss_mb(p.pid)))
                except OSError:
                    pass
            time.sleep(5)
        for b, args, p, _ in started:
            finished(p, b, args)
        out = {b: memory(samples[b], seconds) for b in binaries}
        for i, b in enumerate(binaries):
            out[b]["frames"] = hitches(os.path.join(work, f"frames{i}"))
    finally:
        for _, _, p, home in started:
            let_go(p, home)
        shutil.rmtree(work, ignore_errors=True)
    return out


HITCH_MS = 1000 / 30  # two display frames at 60 a second: at least one frame missed


def hitches(path):
    """The frames of one window from the shim's lines: a hitch is a wait between
    two frames longer than HITCH_MS while the process was busy (its CPU time over
    half the wait), so a resting menu, which draws nothing new, is none."""
    if not os.path.exists(path):
        return None
    rows = [tuple(map(float, line.split())) for line in open(path) if line.strip()]
    waits = [((t1 - t0) * 1000, (c1 - c0) * 1000) for (t0, c0), (t1, c1) in zip(rows, rows[1:])]
    busy = [w for w, cpu in waits if w > HITCH_MS and cpu > w / 2]
    drawn = sorted(w for w, _ in waits)
    return {"frames": len(rows), "p99_ms": drawn[len(drawn) * 99 // 100] if drawn else 0, "over_ms": HITCH_MS,
            "hitches": len(busy), "worst_hitch_ms": max(busy, default=0)}


def memory(samples, seconds):
    at = lambda s: min(samples, key=lambda x: abs(x[0] - s))[1] if samples else 0
    last = samples[-1][1] if samples else 0
    # Flat: the last fifth of the run grew by no more than this since the middle.
    mid = at(seconds / 2)
    return {"seconds": seconds, "at_5s_mb": at(5), "at_60s_mb": at(60), "middle_mb": mid, "last_mb": last,
            "max_mb": max((s[1] for s in samples), default=0), "growth_after_middle_mb": last - mid}


def figures(binaries, display, runs, tour_seconds):
    """Every window figure of each build, side by side: {binary: {...}}."""
    out = {b: {} for b in binaries}
    for b, f in cold_starts(binaries, display, runs).items():
        out[b]["cold_start"] = f
    displays = displays_for(binaries, display)
    try:
        for key, env in (("idle_cpu_percent", None), ("idle_cpu_percent_software", {"SDL_RENDER_DRIVER": "software"})):
            for b, f in at_once(binaries, displays, lambda bs, ds: idle_cpu(bs, ds, env)).items():
                out[b][key] = f
        if tour_seconds:
            for b, f in at_once(binaries, displays, lambda bs, ds: tour(bs, ds, tour_seconds)).items():
                out[b]["tour"] = f
    finally:
        for d in displays[1:]:
            d.close()
    return out


def main():
    usage = "usage: bench/window.py BINARY [--tour SECONDS] [--runs N]"
    args = sys.argv[1:]
    if not args or args[0].startswith("--"):
        sys.exit(usage)
    binary = args.pop(0)
    if not os.access(binary, os.X_OK):
        sys.exit(f"bench/window.py: {binary} is not a program that can be run")
    tour_seconds, runs = 0, 7
    while args:
        a = args.pop(0)
        if a not in ("--tour", "--runs"):
            sys.exit(f"bench/window.py: unknown argument {a}\n{usage}")
        if not args or not args[0].isdigit() or (a == "--runs" and int(args[0]) < 1):
            sys.exit(f"bench/window.py: {a} needs a whole number{' from 1' if a == '--runs' else ''}\n{usage}")
        if a == "--tour":
            tour_seconds = int(args.pop(0))
        else:
            runs = int(args.pop(0))
    display = Display()
    if not display.env.get("DISPLAY"):
        print(json.dumps({"error": "no display and no Xvfb"}))
        return
    try:
        out = figures([binary], display, runs, tour_seconds)[binary]
    except ChildFailed as e:
        sys.exit(f"bench/window.py: {e}")
    finally:
        display.close()
    print(json.dumps(out))


if __name__ == "__main__":
    main()
