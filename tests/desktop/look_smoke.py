#!/usr/bin/env python3
"""Picture test of the maps' look: opens each map's first level in the window with no display,
takes a screenshot and measures the 3D view in a box clear of the HUD (below the horizon, between
the walk stick and the gun): the texture detail (the mean absolute difference of neighbouring
pixels' luminance), which falls to near nothing when the surfaces are drawn in flat colour, and
the mean luminance, which must stay below a washed-out level (the snow map's ground once drew near
white). The maps' surface textures are drawn with --textures.

With --shadows X each map is shot instead at --level (40: soldiers in view) with the sniper rifle
lent (through the headless program, --headless), its view and then through the scope: with the
sun's shadows (--quality, the default medium) and without them (low, with the textures and at
full resolution, as before the shadows came). With them at least X % of the view must be darker
(by more than 8 levels of luminance; without shadows, nothing is) and next to nothing lighter,
since shade only takes the sun away. The shots are kept as
look_<scene>_L<level>_{before,after}{,_scope}.png.

    look_smoke.py --program P --data D --out DIR [--textures] [--min-detail X] [--max-luminance Y]
                  [--scene SceneN ...] [--quality Q] [--shadows X --headless H [--level N]]

Standard library only (the PNG reader is render_smoke.py's)."""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_smoke import decode_png  # noqa: E402

# The measured box as shares of the picture: left, top, right, bottom.
BOX = (0.25, 0.62, 0.62, 0.98)


def luminance(px):
    r, g, b = px
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def measure(path):
    """(detail, mean luminance) of the box: detail is the mean absolute luminance difference of
    each pixel and its right and lower neighbours."""
    w, h, rows = decode_png(path)
    x0, y0, x1, y1 = (int(BOX[0] * w), int(BOX[1] * h), int(BOX[2] * w), int(BOX[3] * h))
    lum = [[luminance(rows[y][x]) for x in range(x0, x1 + 1)] for y in range(y0, y1 + 1)]
    diff, total, n = 0.0, 0.0, 0
    for y in range(len(lum) - 1):
        for x in range(len(lum[0]) - 1):
            v = lum[y][x]
            diff += abs(v - lum[y][x + 1]) + abs(v - lum[y + 1][x])
            total += v
            n += 1
    return diff / (2 * n), total / n


def shoot(a, scene):
    out = os.path.join(a.out, f"look_{scene}{'_textured' if a.textures else ''}.png")
    if os.path.exists(out):
        os.remove(out)
    cmd = [a.program, "--data", a.data, "--home", os.path.join(a.out, f"look_{scene}.home"), "--scene", scene,
           "--map", "ChooseMapBtn" + scene[-1], "--level", "1", "--width", str(a.width), "--height", str(a.height),
           "--screenshot", out, "--after", "2"]
    if a.textures:
        cmd.append("--textures")
    if a.quality:
        cmd += ["--quality", a.quality]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0 or not os.path.exists(out):
        sys.stderr.write(run.stderr)
        return None, f"{scene}: the program failed (exit code {run.returncode}) or wrote no screenshot"
    return out, None


def shaded(before, after, step=8):
    """The shares of the pictures' pixels (in %) that the second shows darker and lighter than the
    first, by more than `step` levels of luminance."""
    w, h, a = decode_png(before)
    w2, h2, b = decode_png(after)
    if (w, h) != (w2, h2):
        return 0.0, 100.0
    darker = lighter = 0
    for y in range(h):
        for x in range(w):
            d = luminance(b[y][x]) - luminance(a[y][x])
            darker += d < -step
            lighter += d > step
    return 100.0 * darker / (w * h), 100.0 * lighter / (w * h)


def shoot_scoped(a, scene, name, quality):
    """The view at --level and the view through the scope, the sniper rifle lent for the mission:
    (view, scope) paths, or an error."""
    home = os.path.join(a.out, f"look_{scene}_{name}.home")
    shutil.rmtree(home, ignore_errors=True)
    seed = os.path.join(a.out, f"look_{scene}_{name}.seed")
    with open(seed, "w") as f:
        f.write("set pref TryWeaponString string AWM\nquit\n")
    run = subprocess.run([a.headless, "--data", a.data, "--home", home, "--script", seed], capture_output=True,
                         text=True, timeout=120)
    if run.returncode != 0:
        sys.stderr.write(run.stderr)
        return None, None, f"{scene}: the headless program could not lend the rifle"
    stem = os.path.join(a.out, f"look_{scene}_L{a.level}_{name}")
    view, scope = stem + ".png", stem + "_scope.png"
    for path in (view, scope):
        if os.path.exists(path):
            os.remove(path)
    events = stem + ".events"
    with open(events, "w") as f:
        f.write(f"1.0 shot {view}\n1.5 key Z\n3.0 shot {scope}\n")
    cmd = [a.program, "--data", a.data, "--home", home, "--scene", scene, "--map", "ChooseMapBtn" + scene[-1],
           "--level", str(a.level), "--width", str(a.width), "--height", str(a.height), "--events", events,
           "--frames", "185"] + quality
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=300)
    if run.returncode != 0 or not os.path.exists(view) or not os.path.exists(scope):
        sys.stderr.write(run.stderr)
        return None, None, f"{scene}: the program failed (exit code {run.returncode}) or wrote no screenshots"
    return view, scope, None


def check_shadows(a, scene, failures):
    before = shoot_scoped(a, scene, "before", ["--quality", "low", "--render-scale", "1", "--textures"])
    after = shoot_scoped(a, scene, "after", ["--quality", a.quality or "medium"])
    for _, _, error in (before, after):
        if error:
            failures.append(error)
            return
    darker, lighter = shaded(before[0], after[0])
    print(f"{scene} level {a.level}: the shadows darken {darker:.2f} % of the view, lighten {lighter:.3f} % "
          f"({after[0]}, {after[1]})")
    if darker < a.shadows:
        failures.append(f"{scene}: the shadows darken {darker:.2f} % of the view, less than {a.shadows} % (none?)")
    # Shade only takes the sun away: anything lighter is drawn wrong (or the scenes differ).
    if lighter > 0.05:
        failures.append(f"{scene}: {lighter:.3f} % of the view is lighter with the shadows than without")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--out", required=True, help="folder for the screenshots")
    ap.add_argument("--textures", action="store_true", help="draw the surface textures")
    ap.add_argument("--min-detail", type=float, default=0, help="each map's least texture detail")
    ap.add_argument("--max-luminance", type=float, default=255, help="each map's greatest mean luminance")
    ap.add_argument("--scene", action="append", help="the maps (default Scene1 to Scene4)")
    ap.add_argument("--shadows", type=float, help="the least contrast with shadows over that without")
    ap.add_argument("--headless", help="the headless program (to lend the rifle), with --shadows")
    ap.add_argument("--level", type=int, default=40, help="with --shadows: the level shot")
    ap.add_argument("--quality", help="the graphics quality (default: the program's; with --shadows, medium)")
    ap.add_argument("--width", type=int, default=960)
    ap.add_argument("--height", type=int, default=540)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)

    failures = []
    for scene in a.scene or ["Scene1", "Scene2", "Scene3", "Scene4"]:
        if a.shadows is not None:
            check_shadows(a, scene, failures)
            continue
        path, error = shoot(a, scene)
        if error:
            failures.append(error)
            continue
        detail, mean = measure(path)
        print(f"{scene}: texture detail {detail:.2f}, mean luminance {mean:.1f} ({path})")
        if detail < a.min_detail:
            failures.append(f"{scene}: texture detail {detail:.2f} is below {a.min_detail} (flat colour?)")
        if mean > a.max_luminance:
            failures.append(f"{scene}: mean luminance {mean:.1f} is above {a.max_luminance} (washed out)")
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
