#!/usr/bin/env python3
"""Tests of the scripts a player and CI run (scripts/). Each case is one ctest:
  jobs           scripts/jobs: one compile a core, no more than free memory holds (1 GB each),
                 at least one; LONGSHOT_JOBS overrides and is checked
  play_headless  scripts/play with no display: the built-in player plays through the menus (or
                 straight into the mission --level or --map names) with lines of progress; --bot
                 chooses how it plays;
                 nothing raw from the driver

Standard library only."""

import argparse
import os
import re
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
failures = []


def expect(what, ok, detail=""):
    if not ok:
        failures.append(f"{what}{': ' + detail if detail else ''}")


def run(cmd, env_changes, drop=()):
    env = {k: v for k, v in os.environ.items() if k not in drop}
    env.update(env_changes)
    return subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=120)


def test_jobs(_):
    cores = int(subprocess.run(["nproc"], capture_output=True, text=True, check=True).stdout)
    with tempfile.TemporaryDirectory() as tmp:
        def meminfo(text):
            path = os.path.join(tmp, f"meminfo{len(os.listdir(tmp))}")
            with open(path, "w") as f:
                f.write(text)
            return path

        plenty = meminfo("MemTotal: 67108864 kB\nMemAvailable: 67108864 kB\n")
        cases = [
            # (what, environment, exit code, printed)
            ("64 GB free", {"LONGSHOT_MEMINFO": plenty}, 0, str(min(cores, 64))),
            ("3 GB free", {"LONGSHOT_MEMINFO": meminfo("MemAvailable: 3145728 kB\n")}, 0, str(min(cores, 3))),
            ("100 MB free", {"LONGSHOT_MEMINFO": meminfo("MemAvailable: 102400 kB\n")}, 0, "1"),
            ("no MemAvailable", {"LONGSHOT_MEMINFO": meminfo("MemTotal: 1024 kB\n")}, 0, str(cores)),
            ("no meminfo", {"LONGSHOT_MEMINFO": os.path.join(tmp, "none")}, 0, str(cores)),
            ("LONGSHOT_JOBS", {"LONGSHOT_MEMINFO": plenty, "LONGSHOT_JOBS": "7"}, 0, "7"),
            ("LONGSHOT_JOBS over memory", {"LONGSHOT_MEMINFO": meminfo("MemAvailable: 1 kB\n"), "LONGSHOT_JOBS": "3"},
             0, "3"),
            ("LONGSHOT_JOBS=0", {"LONGSHOT_JOBS": "0"}, 2, ""),
            ("LONGSHOT_JOBS=many", {"LONGSHOT_JOBS": "many"}, 2, ""),
        ]
        for what, env, code, printed in cases:
            r = run([os.path.join(TOP, "scripts", "jobs")], env, drop=("LONGSHOT_JOBS",))
            expect(f"jobs, {what}: exit code", r.returncode == code, f"{r.returncode}, not {code}")
            expect(f"jobs, {what}: prints", r.stdout.strip() == printed, f"{r.stdout.strip()!r}, not {printed!r}")
            if code != 0:
                expect(f"jobs, {what}: says what is wrong", "LONGSHOT_JOBS" in r.stderr, r.stderr)


PROGRESS = re.compile(r"^Longshot: +\d+ s  level \d+  soldiers down \d+ of \d+ \(\d+ by headshot\)  health \d+  \S+ \d+ \+ \d+$")
END = re.compile(r"^Longshot: mission (won|lost) after \d+ s: \d+ of \d+ soldiers down, \d+ by headshot, health \d+\.$")


STEP = re.compile(r"^Longshot: (main menu|daily sign-in|lucky draw|maps|map \d|result|level panel)\b")


def test_play_headless(a):
    no_display = ("DISPLAY", "WAYLAND_DISPLAY")
    with tempfile.TemporaryDirectory() as home:
        env = {"LONGSHOT_NO_BUILD": "1", "LONGSHOT_BUILD_DIR": a.build}
        # Through the menus: a first start signs in, spins, plays level 1 and comes back on level 2.
        for args, signed in (([], "day 1 collected"), (["--lang", "Japanese", "--bot", "body"], "already collected")):
            what = "scripts/play " + " ".join(args)
            r = run([os.path.join(TOP, "scripts", "play"), "--home", home] + args, env, drop=no_display)
            out = r.stdout.splitlines()
            expect(f"{what}: exit code", r.returncode == 0, f"{r.returncode}; {r.stderr}")
            expect(f"{what}: nothing on standard error", r.stderr == "", r.stderr)
            expect(f"{what}: says it plays through the menus", out[:1] == [
                "Longshot: no display here: the built-in player plays through the menus headless ..."], repr(out[:1]))
            steps = [line for line in out if STEP.match(line)]
            expect(f"{what}: a line for each step", [STEP.match(line).group(1).split()[0] for line in steps] == [
                "main", "daily", "lucky", "maps", "map", "result", "level"], "\n".join(out))
            expect(f"{what}: the sign-in", any(signed in line for line in steps), "\n".join(steps))
            expect(f"{what}: lines of progress", [line for line in out if PROGRESS.match(line)], "\n".join(out))
            expect(f"{what}: one line with the outcome", len([line for line in out if END.match(line)]) == 1,
                   "\n".join(out))
        # Straight into a mission.
        for args in (["--level", "2", "--seed", "3"], ["--map", "ChooseMapBtn3"]):
            what = "scripts/play " + " ".join(args)
            r = run([os.path.join(TOP, "scripts", "play"), "--home", home] + args, env, drop=no_display)
            out = r.stdout.splitlines()
            expect(f"{what}: exit code", r.returncode == 0, f"{r.returncode}; {r.stderr}")
            expect(f"{what}: nothing on standard error", r.stderr == "", r.stderr)
            expect(f"{what}: says it plays headless", out[:1] == [
                "Longshot: no display here: the built-in player plays the mission headless ..."], repr(out[:1]))
            progress = [line for line in out if PROGRESS.match(line)]
            ends = [line for line in out if END.match(line)]
            expect(f"{what}: lines of progress", progress, "\n".join(out))
            expect(f"{what}: one line with the outcome", len(ends) == 1, "\n".join(out))
            level = args[args.index("--level") + 1] if "--level" in args else "1"
            expect(f"{what}: plays level {level}", all(f"  level {level}  " in line for line in progress),
                   "\n".join(progress))
            expect(f"{what}: nothing raw from the driver", not any(line.startswith("{") for line in out),
                   "\n".join(out))
        for args, message in ((["--bot", "sideways"], '--bot needs head, body or miss, not "sideways"'),
                              (["--bot"], "--bot needs a value"),
                              (["--missions", "0"], '--missions needs a whole number from 1 to 9999, not "0"')):
            what = "scripts/play " + " ".join(args)
            r = run([os.path.join(TOP, "scripts", "play"), "--home", home] + args, env, drop=no_display)
            expect(f"{what}: refused", r.returncode == 2, str(r.returncode))
            expect(f"{what}: says why", message in r.stderr, r.stderr)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", help="the build folder (for play_headless)")
    ap.add_argument("case", choices=["jobs", "play_headless"])
    a = ap.parse_args()
    globals()["test_" + a.case](a)
    for f in failures:
        print(f"FAIL: {f}", file=sys.stderr)
    if not failures:
        print(f"ok: {a.case}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
