#!/usr/bin/env bash
# Frame times of the desktop game at 1334 x 750 with no display (SDL's offscreen driver on Mesa's
# llvmpipe; --xvfb for a window under Xvfb): the start menu, and a busy mission: Scene1 (the desert
# town) on level 40 with the built-in player fighting the soldiers. Each run draws FRAMES frames as
# fast as it can (each one's time runs from taking the window's events to the driver having drawn
# it); the median and 99th percentile are reported, leaving out the first WARMUP frames (shaders,
# textures and glyphs made on first use), with the same of the processor time of each frame.
# --render-scale S draws the scene at S of the window's resolution and --quality low|medium|high
# picks the graphics quality (the program's options; by default, the game's own default);
# LONGSHOT_PROGRAM names another build of the program, to set two builds side by side in one
# sitting of a loaded machine.
#
#   bench/desktop_frame_times.sh [--xvfb] [--render-scale S] [--quality Q] [FRAMES] [WARMUP]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LONGSHOT_BUILD_DIR:-$top/build}
xvfb=()
scale=()
if [ "${1:-}" = "--xvfb" ]; then
  xvfb=(xvfb-run -a -s "-screen 0 1600x900x24")
  shift
else
  export SDL_VIDEODRIVER=offscreen
fi
if [ "${1:-}" = "--render-scale" ]; then
  scale=(--render-scale "$2")
  shift 2
fi
quality=()
if [ "${1:-}" = "--quality" ]; then
  quality=(--quality "$2")
  shift 2
fi
frames=${1:-600}
warmup=${2:-30}
export SDL_AUDIODRIVER=dummy
program=${LONGSHOT_PROGRAM:-$build/src/app/desktop/longshot}
[ -x "$program" ] || { echo "build the desktop game first: cmake --build $build --target longshot" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() { # name, then the program's options
  local name=$1
  shift
  python3 - "$name" "$out/$name" "$warmup" "${xvfb[@]}" "$program" --home "$out/home" --width 1334 --height 750 \
    --frames "$frames" --report "$out/$name.txt" "${scale[@]}" "${quality[@]}" "$@" <<'PY'
import os, statistics, subprocess, sys
name, stem, warmup, command = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
with open(stem + ".err", "w") as err:
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err)
    status = child.wait()
if status != 0:
    sys.stderr.write(open(stem + ".err").read())
    sys.exit(1)
rows = [line.split() for line in open(stem + ".txt") if line.strip() and not line.startswith("#")]
if len(rows) <= warmup:
    sys.exit(f"{name}: no frames after the first {warmup}")
def spread(column):
    kept = sorted(float(row[column]) for row in rows[warmup:])
    return statistics.median(kept), kept[min(len(kept) - 1, int(round(0.99 * (len(kept) - 1))))], kept[-1]
wall, processor = spread(0), spread(1)
# The processor time counts all the program's threads (the software renderer's too), so a
# loaded machine's waiting does not inflate it as it does the wall clock's.
print(f"{name:12s} {len(rows) - warmup:5d} frames  median {wall[0]:7.2f} ms  99th percentile {wall[1]:7.2f} ms  "
      f"slowest {wall[2]:7.2f} ms;  processor median {processor[0]:7.2f} ms  99th percentile {processor[1]:7.2f} ms")
PY
}

echo "longshot frame times at 1334 x 750 ($(if [ ${#xvfb[@]} -gt 0 ]; then echo Xvfb; else echo offscreen; fi)," \
  "render scale ${scale[1]:-by the quality}, quality ${quality[1]:-the default}, first $warmup frames left out)"
run "Start menu" --scene Start
run "Scene1 fight" --scene Scene1 --map ChooseMapBtn1 --level 40 --bot head
