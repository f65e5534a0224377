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
(SECONDS long, sampled every 5 s).

Easy to break: every run gets a save of its own in a fresh folder, so a first
launch is measured each time and nothing touches the player's own save.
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
    """The display to open windows on: the one there is, or an Xvfb of our own."""

    def __init__(self):
        self.server = None
        self.env = dict(os.environ)
        # A sound device that takes the sound and plays it nowhere, unless one is
        # asked for: the sound's making and mixing are measured on every machine.
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        if self.env.get("DISPLAY") or not shutil.which("Xvfb"):
            return
        name = f":{300 + os.getpid() % 300}"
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


def cold_start(binary, display, runs):
    work = tempfile.mkdtemp(prefix="gl-cold-")
    shim = first_frame_shim(work)
    first, gone = [], []
    for _ in range(runs):
        note = os.path.join(work, "first_frame")
        if os.path.exists(note):
            os.remove(note)
        env = {"LD_PRELOAD": shim, "GL_FIRST_FRAME_FILE": note} if shim else {}
        t0 = now()
        p, home = start(binary, display, ["--exit-after", "0.001"], env)
        p.wait()
        gone.append((now() - t0) * 1000)
        if os.path.exists(note):
            first.append((float(open(note).read()) - t0) * 1000)
        shutil.rmtree(home, ignore_errors=True)
    shutil.rmtree(work, ignore_errors=True)
    figures = first or gone  # without the shim, the exit after the first frame stands in for it
    return {"median_ms": statistics.median(figures), "min_ms": min(figures), "max_ms": max(figures), "runs": runs,
            "to": "first presented frame" if first else "exit after the first frame",
            "exit_median_ms": statistics.median(gone)}


def idle_cpu(binary, display, env=None):
    p, home = start(binary, display, ["--exit-after", "14"], env)
    time.sleep(3)  # past the start and the menu's first moments
    c0, t0 = cpu_seconds(p.pid), time.perf_counter()
    time.sleep(10)
    c1, t1 = cpu_seconds(p.pid), time.perf_counter()
    p.wait()
    shutil.rmtree(home, ignore_errors=True)
    return (c1 - c0) / (t1 - t0) * 100


def tour(binary, display, seconds):
    work = tempfile.mkdtemp(prefix="gl-tour-")
    log = os.path.join(work, "tour.log")
    e = dict(os.environ, HOME=work, GRAVELOCK_SAVE=os.path.join(work, "record.db"))
    subprocess.run([binary, "--headless", "--bot", "--seed", "1", "--seconds", str(seconds), "--record", log],
                   env=e, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p, home = start(binary, display, ["--replay", log, "--exit-after", str(seconds)])
    samples = []
    t0 = time.perf_counter()
    while p.poll() is None:
        try:
            samples.append((round(time.perf_counter() - t0), rss_mb(p.pid)))
        except OSError:
            break
        time.sleep(5)
    shutil.rmtree(home, ignore_errors=True)
    shutil.rmtree(work, ignore_errors=True)
    at = lambda s: min(samples, key=lambda x: abs(x[0] - s))[1] if samples else 0
    last = samples[-1][1] if samples else 0
    # Flat: the last fifth of the run grew by no more than this since the middle.
    mid = at(seconds / 2)
    return {"seconds": seconds, "at_5s_mb": at(5), "at_60s_mb": at(60), "middle_mb": mid, "last_mb": last,
            "max_mb": max((s[1] for s in samples), default=0), "growth_after_middle_mb": last - mid}


def main():
    args = sys.argv[1:]
    binary = args.pop(0)
    tour_seconds, runs = 0, 7
    while args:
        a = args.pop(0)
        if a == "--tour":
            tour_seconds = int(args.pop(0))
        elif a == "--runs":
            runs = int(args.pop(0))
        else:
            sys.exit(f"bench/window.py: unknown argument {a}")
    display = Display()
    if not display.env.get("DISPLAY"):
        print(json.dumps({"error": "no display and no Xvfb"}))
        return
    try:
        out = {"cold_start": cold_start(binary, display, runs),
               "idle_cpu_percent": idle_cpu(binary, display),
               "idle_cpu_percent_software": idle_cpu(binary, display, {"SDL_RENDER_DRIVER": "software"})}
        if tour_seconds:
            out["tour"] = tour(binary, display, tour_seconds)
    finally:
        display.close()
    print(json.dumps(out))


if __name__ == "__main__":
    main()
