#!/usr/bin/env python3
"""The desktop program started as a player starts it where there is no display and no sound:
no video or audio driver named, no display, no runtime folder. It must say only what a player
can act on: a short run (--frames) prints its own line and at most one line that there is no
sound; a plain run refuses in one line that there is no display. Nothing from the sound or
window libraries underneath (ALSA's complaints, Wayland's runtime-folder error).

Standard library only."""

import argparse
import os
import re
import subprocess
import sys

QUIET_ENV_DROPS = ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER",
                   "SDL_AUDIODRIVER", "PULSE_SERVER")


def run(program, args):
    env = {k: v for k, v in os.environ.items() if k not in QUIET_ENV_DROPS}
    return subprocess.run([program] + args, env=env, capture_output=True, text=True, timeout=90)


def lines(text):
    return [line for line in text.splitlines() if line.strip()]


def check(name, result, code, stdout, stderr_first, stderr_optional=()):
    """The exit code, stdout's lines (each matching its regular expression whole), and stderr's
    lines: the expected starts in order, each line of stderr_optional allowed once more."""
    problems = []
    if result.returncode != code:
        problems.append(f"exit code {result.returncode}, not {code}")
    out = lines(result.stdout)
    if len(out) != len(stdout) or not all(re.fullmatch(p, line) for p, line in zip(stdout, out)):
        problems.append(f"standard output {lines(result.stdout)!r}, not {stdout!r}")
    rest = lines(result.stderr)
    for start in stderr_first:
        if not rest or not rest[0].startswith(start):
            problems.append(f"standard error does not go on with {start!r}")
            break
        rest.pop(0)
    for start in stderr_optional:
        if rest and rest[0].startswith(start):
            rest.pop(0)
    if rest:
        problems.append("standard error says more than a player needs: " + " | ".join(rest[:10]))
    for p in problems:
        print(f"FAIL: {name}: {p}", file=sys.stderr)
    if problems:
        sys.stderr.write(result.stderr)
    return not problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--home", required=True)
    a = ap.parse_args()
    common = ["--data", a.data, "--home", a.home, "--scene", "RenderTest", "--width", "320", "--height", "180"]

    ok = check("a short run", run(a.program, common + ["--frames", "3"]), 0, [r"longshot: 3 frames, [0-9.]+ s of game time in [0-9.]+ s, done"], [],
               ["longshot: no sound ("])
    ok &= check("a run with no display", run(a.program, common), 1, [], ["longshot: no display to open the window on"])
    if ok:
        print("ok: nothing but the game's own lines")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
