#!/usr/bin/env python3
"""Picture test of the desktop's effects, on the scenes tools/make_effects_scenes.py writes (one
per map's light, ground and backdrop): opens each in the window with no display, takes a
screenshot a second in (the bursts gone, the marks still full) and measures, where the scene's
camera puts them:

- the two figures 100 m off, one plain and one with the soldiers' accent: how far each stands out
  of what is round it (the mean colour distance of the figure's pixels from the mean colour of a
  ring about it). The accented one must stand out by at least --min-figure, and by --min-gain
  more than the plain one;
- the impact marks on the wood crate, the iron sheet and the ice block: each mark's centre must
  be darker than the face round it by --min-mark (a hole; an ice chip is a pale-rimmed pit).

    effects_smoke.py --program P --data D --out DIR [--scene EffectsTestN ...] [--min-figure X]
                     [--min-gain X] [--min-mark X]

Standard library only (the PNG reader is render_smoke.py's)."""

import argparse
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_smoke import decode_png  # noqa: E402

WIDTH, HEIGHT = 1334, 750
# The scenes' camera (tools/make_effects_scenes.py): at 1.6 m, looking along +Z, 60° high.
EYE_Y = 1.6
FOCAL = (HEIGHT / 2) / math.tan(math.radians(30))
FIGURES = {"plain": (-1.2, 100.0), "accent": (1.2, 100.0)}
FIGURE_HEIGHT = 1.8
FACE_Z = 6.0
# The struck faces: x of each block; the marks' offsets (dx, y) on it.
BLOCKS = {"Crate": -1.6, "Sheet": 0.0, "IceBlock": 1.6}
MARKS = [(-0.2, 0.85), (0.15, 0.6), (-0.05, 0.3)]


def project(x, y, z):
    return WIDTH / 2 + x / z * FOCAL, HEIGHT / 2 - (y - EYE_Y) / z * FOCAL


def luminance(px):
    return 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]


def pixels(rows, x0, y0, x1, y1, inner=None):
    """The pixels of the box [x0, x1) x [y0, y1), leaving out those of `inner`."""
    out = []
    for y in range(int(y0), int(y1)):
        for x in range(int(x0), int(x1)):
            if inner and inner[0] <= x < inner[2] and inner[1] <= y < inner[3]:
                continue
            out.append(rows[y][x][:3])
    return out


def mean(pxs):
    return tuple(sum(p[i] for p in pxs) / len(pxs) for i in range(3))


def distance(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))


def figure_contrast(rows, x, z):
    cx, feet = project(x, 0, z)
    _, top = project(x, FIGURE_HEIGHT, z)
    core = (round(cx - 2), math.floor(top), round(cx + 2), math.ceil(feet))
    ring = pixels(rows, core[0] - 6, core[1] - 4, core[2] + 6, core[3] + 2, inner=core)
    around = mean(ring)
    figure = pixels(rows, *core)
    return sum(distance(p, around) for p in figure) / len(figure)


def mark_differences(rows, block_x):
    out = []
    for dx, y in MARKS:
        mx, my = project(block_x + dx, y, FACE_Z)
        centre = luminance(mean(pixels(rows, mx - 1, my - 1, mx + 2, my + 2)))
        # The face round it: a ring from 9 to 14 pixels out, inside the block.
        ring = pixels(rows, mx - 14, my - 14, mx + 15, my + 15, inner=(mx - 9, my - 9, mx + 10, my + 10))
        out.append(centre - luminance(mean(ring)))
    return out


def shoot(a, scene):
    out = os.path.join(a.out, f"{scene}.png")
    if os.path.exists(out):
        os.remove(out)
    cmd = [a.program, "--data", a.data, "--home", os.path.join(a.out, f"{scene}.home"), "--scene", scene,
           "--width", str(WIDTH), "--height", str(HEIGHT), "--quality", "medium", "--screenshot", out, "--after", "1"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0 or not os.path.exists(out):
        sys.stderr.write(run.stderr)
        return None, f"{scene}: the program failed (exit code {run.returncode}) or wrote no screenshot"
    return out, None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--out", required=True, help="folder for the screenshots")
    ap.add_argument("--scene", action="append", help="the scenes (default EffectsTest1 to EffectsTest4)")
    ap.add_argument("--min-figure", type=float, default=0)
    ap.add_argument("--min-gain", type=float, default=0)
    ap.add_argument("--min-mark", type=float, default=0)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)

    failures = []
    for scene in a.scene or [f"EffectsTest{n}" for n in range(1, 5)]:
        path, error = shoot(a, scene)
        if error:
            failures.append(error)
            continue
        w, h, rows = decode_png(path)
        if (w, h) != (WIDTH, HEIGHT):
            failures.append(f"{scene}: the screenshot is {w} x {h}, not {WIDTH} x {HEIGHT}")
            continue
        plain = figure_contrast(rows, *FIGURES["plain"])
        accent = figure_contrast(rows, *FIGURES["accent"])
        print(f"{scene}: figure at 100 m stands out by {plain:.1f} plain, {accent:.1f} with the accent")
        if accent < a.min_figure:
            failures.append(f"{scene}: the accented figure stands out by {accent:.1f}, below {a.min_figure}")
        if accent - plain < a.min_gain:
            failures.append(f"{scene}: the accent adds {accent - plain:.1f} to the figure's contrast, "
                            f"below {a.min_gain}")
        for block, x in BLOCKS.items():
            diffs = mark_differences(rows, x)
            print(f"{scene}: marks on the {block}: " + ", ".join(f"{d:+.1f}" for d in diffs))
            for i, d in enumerate(diffs):
                if -d < a.min_mark:
                    failures.append(f"{scene}: mark {i} on the {block} is {d:+.1f} against its face, "
                                    f"darker by less than {a.min_mark}")
    for f in failures:
        print("FAIL " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
