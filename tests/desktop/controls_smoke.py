#!/usr/bin/env python3
"""The desktop controls in a real X server: the game runs in its window on a private Xvfb display
and xdotool plays it as a person would, with X's own keyboard and mouse events. The game prints
its log (--log): the front end's "mouse captured" / "mouse freed", every clip it plays
("sound Sounds/..."), and every half second where the view is and how it is turned ("view at X Y
Z turned YAW PITCH field of view FOV"). The checks read those lines:

  capture   a mission under way captures the mouse ("mouse captured") once the window has the focus
  look      plain mouse moves (no button held): the view turns right and down
  fire      a left click fires: the bullet is heard landing
  walk      W held: the view moves on the ground
  scope     a right click scopes (the field of view narrows) and a second one leaves the scope
  pause     Escape opens the pause window and frees the mouse; Escape again resumes and captures it

The mission is the desert's level 1 with the scoped rifle wielded (set up with the headless
driver). The right button and Escape reach the game through the action bindings.

    controls_smoke.py --program P --headless H --data D --out DIR

Standard library only."""

import argparse
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

VIEW = re.compile(r"^view at (\S+) (\S+) (\S+) turned (\S+) (\S+) field of view (\S+)$")
IMPACT = "sound Sounds/Impact_"  # a bullet landing
SOLDIER_GUN = "sound Sounds/Gun_"  # a soldier's shot (the player's guns have no sound of their own)


class Display:
    """A private Xvfb server: its number is chosen by the server itself (-displayfd)."""

    def __init__(self, width, height):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                                      "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise SystemExit("FAIL: Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Game:
    """The game running in the window; its output lines are collected as they come."""

    def __init__(self, cmd, env, log_path):
        self.lines = []
        self.lock = threading.Lock()
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        for stream in (self.proc.stdout, self.proc.stderr):
            threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line.rstrip("\n"))
                self.log.write(line)
                self.log.flush()

    def mark(self):
        with self.lock:
            return len(self.lines)

    def since(self, mark):
        with self.lock:
            return self.lines[mark:]

    def wait_for(self, test, since, timeout):
        """The first line from `since` on that passes `test`, waiting up to `timeout` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for line in self.since(since):
                if test(line):
                    return line
            if self.proc.poll() is not None:
                return None
            time.sleep(0.1)
        return None

    def views(self, since):
        out = []
        for line in self.since(since):
            m = VIEW.match(line)
            if m:
                out.append(tuple(float(v) for v in m.groups()))
        return out

    def next_views(self, count, timeout):
        """The next `count` view lines, waiting for them."""
        start = self.mark()
        end = time.monotonic() + timeout
        while time.monotonic() < end and len(self.views(start)) < count and self.proc.poll() is None:
            time.sleep(0.1)
        return self.views(start)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)  # SDL's quit event: the game closes as a window does
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


def turned(a, b):
    """The yaw between two views in degrees, -180..180."""
    return (b - a + 180) % 360 - 180


class Checks:
    def __init__(self):
        self.problems = []

    def expect(self, ok, name, message):
        print(f"{'ok' if ok else 'FAIL'}: {name}: {message}")
        if not ok:
            self.problems.append(f"{name}: {message}")
        return ok


def prepare_home(a, home):
    """A fresh player with the scoped rifle as the weapon used last, so that the mission wields it."""
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    script = os.path.join(a.out, "controls_home.script")
    with open(script, "w") as f:
        f.write("set pref LastUsedWeaponDisplayName string AWM\nquit\n")
    run = subprocess.run([a.headless, "--data", a.data, "--home", home, "--script", script], capture_output=True,
                         text=True, timeout=120)
    if run.returncode != 0:
        sys.stderr.write(run.stderr)
        raise SystemExit("FAIL: the headless driver could not set up the player")


def play(a, game, xdo, c):
    """The checks, in the order a player would try them."""
    window = xdo("search", "--sync", "--name", "^Longshot$").split()
    if not c.expect(bool(window), "capture", "the game's window is there"):
        return
    wid = window[0]
    xdo("windowfocus", "--sync", wid, check=False)
    xdo("mousemove", "--window", wid, "200", "150", check=False)
    captured = game.wait_for(lambda line: line == "mouse captured", 0, a.timeout)
    if not c.expect(captured is not None, "capture", "the mission captured the mouse"):
        return

    # Right and down, towards the ground, so that the shot below lands on something.
    before = game.next_views(1, a.timeout)
    for _ in range(6):
        xdo("mousemove_relative", "--", "60", "150")
        time.sleep(0.15)
    after = game.next_views(2, a.timeout)
    if c.expect(before and after, "look", "the game reports its view"):
        yaw = turned(before[-1][3], after[-1][3])
        down = turned(before[-1][4], after[-1][4])
        c.expect(abs(yaw) > 2 and down > 10, "look",
                 f"plain mouse motion of 360 by 900 pixels turned the view {yaw:+.1f} degrees and {down:+.1f} down")

    c.expect(fire(a, game, xdo), "fire", "a left click fired: its bullet was heard landing with no soldier firing")

    before = game.next_views(1, a.timeout)
    xdo("keydown", "w")
    time.sleep(2.0)
    xdo("keyup", "w")
    after = game.next_views(2, a.timeout)
    if before and after:
        x0, _, z0 = before[-1][:3]
        x1, _, z1 = after[-1][:3]
        walked = math.hypot(x1 - x0, z1 - z0)
        c.expect(walked > 0.5, "walk", f"W held for 2 s walked {walked:.2f} m")

    for click, narrow in ((1, True), (2, False)):
        xdo("click", "3")
        time.sleep(1.0)
        views = game.next_views(2, a.timeout)
        fov = views[-1][5] if views else None
        ok = fov is not None and (fov < 40 if narrow else fov >= 59)
        c.expect(ok, "scope", f"right click {click} {'narrowed' if narrow else 'widened'} the field of view to {fov}")

    mark = game.mark()
    xdo("key", "Escape")
    freed = game.wait_for(lambda line: line == "mouse freed", mark, a.timeout)
    c.expect(freed is not None, "pause", "Escape opened the pause window and freed the mouse")
    mark = game.mark()
    xdo("key", "Escape")
    again = game.wait_for(lambda line: line == "mouse captured", mark, a.timeout)
    c.expect(again is not None, "pause", "Escape again resumed the mission and captured the mouse")


def fire(a, game, xdo):
    """Whether a left click fires. The player's guns make no sound of their own here; the bullet's
    impact does, and so do the soldiers' bullets: an impact counts when no soldier's gun was heard
    between the click and it. A soldier firing in between makes the try void; three tries."""
    for _ in range(3):
        mark = game.mark()
        xdo("click", "1")
        impact = game.wait_for(lambda line: line.startswith(IMPACT), mark, a.timeout)
        if impact is None:
            return False
        heard = game.since(mark)
        if not any(line.startswith(SOLDIER_GUN) for line in heard[:heard.index(impact)]):
            return True
        time.sleep(2.0)  # the rifle's bolt
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--headless", required=True, help="the headless driver, to set up the player")
    ap.add_argument("--data", required=True)
    ap.add_argument("--out", required=True, help="folder for the home and the game's log")
    ap.add_argument("--timeout", type=float, default=60, help="seconds to wait for each thing the game reports")
    a = ap.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            raise SystemExit(f"FAIL: {tool} is not installed (scripts/setup installs it)")
    os.makedirs(a.out, exist_ok=True)
    home = os.path.join(a.out, "controls.home")
    prepare_home(a, home)

    display = Display(1024, 600)
    env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("WAYLAND_DISPLAY", None)
    # Under the sanitizers: the session bus library SDL's X11 video loads holds its connection's
    # memory to the end, which the leak checker would report as ours.
    supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11_leaks.supp")
    env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS", ""), f"suppressions={supp}"]))

    def xdo(*args, check=True):
        run = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=a.timeout)
        if check and run.returncode != 0:
            print(f"note: xdotool {' '.join(args)}: {run.stderr.strip()}", file=sys.stderr)
        return run.stdout

    game = Game([a.program, "--data", a.data, "--home", home, "--scene", "Scene1", "--map", "ChooseMapBtn1",
                 "--level", "1", "--width", "800", "--height", "450", "--log"], env,
                os.path.join(a.out, "controls.log"))
    c = Checks()
    try:
        play(a, game, xdo, c)
    finally:
        game.stop()
        display.close()
    if game.proc.returncode not in (0, -signal.SIGTERM):
        c.problems.append(f"the game exited with {game.proc.returncode} (its log: {game.log.name})")
    for p in c.problems:
        print(f"FAIL: {p}", file=sys.stderr)
    return 1 if c.problems else 0


if __name__ == "__main__":
    sys.exit(main())
