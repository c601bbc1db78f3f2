#!/usr/bin/env python3
"""Smoke test of the desktop program: opens a scene with no display, takes a screenshot and checks
that the picture shows the scene (sky above, the test scene's coloured shapes), not a blank or
one-colour window. With --expect-error it instead checks that the program refuses to run with a
clear message (and does not crash).

Standard library only: the PNG is decoded with zlib and struct."""

import argparse
import collections
import os
import shutil
import struct
import subprocess
import sys
import zlib


def decode_png(path):
    """Returns (width, height, rows) with rows of (r, g, b) tuples; 8-bit RGB or RGBA only."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path} has no IHDR chunk")
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB/RGBA non-interlaced PNGs are read here")
    bpp = 4 if colour_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: image data is {len(raw)} bytes, expected {height * (stride + 1)}")
    rows, previous, p = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            for x in range(stride):
                line[x] = (line[x] + previous[x]) & 255
        elif kind == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((left + previous[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = previous[x]
                c = previous[x - bpp] if x >= bpp else 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise ValueError(f"{path}: unknown PNG filter {kind}")
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        previous = line
    return width, height, rows


# Colours of the test scene's shapes, as tests on a shaded pixel.
EXPECTED = {
    "red crate": lambda r, g, b: r > 110 and g < 70 and b < 70,
    "green crate": lambda r, g, b: g > 100 and r < 90 and b < 100,
    "blue wall": lambda r, g, b: b > 90 and r < 70 and g < 110,
    "yellow ball": lambda r, g, b: r > 170 and g > 150 and b < 90,
}


def check_picture(path, width, height):
    problems = []
    w, h, rows = decode_png(path)
    if (w, h) != (width, height):
        problems.append(f"the picture is {w} x {h}, not the window's {width} x {height}")
    counts = collections.Counter(px for row in rows for px in row)
    total = w * h
    common, n = counts.most_common(1)[0]
    if len(counts) < 64:
        problems.append(f"only {len(counts)} distinct colours")
    if n > total * 0.6:
        problems.append(f"{100 * n / total:.0f}% of the picture is one colour {common}")
    for name, test in EXPECTED.items():
        found = sum(c for px, c in counts.items() if test(*px))
        if found < 100:
            problems.append(f"no {name} to be seen ({found} pixels of its colour)")
    r, g, b = rows[h // 20][w // 2]
    if not (b > r and b > 120):
        problems.append(f"the top of the picture is not sky: {(r, g, b)}")
    return problems, len(counts)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--home", help="the player's data folder for the run")
    ap.add_argument("--scene", required=True)
    ap.add_argument("--out", help="screenshot file to write and check")
    ap.add_argument("--width", type=int, default=640)
    ap.add_argument("--height", type=int, default=360)
    ap.add_argument("--after", default="1")
    ap.add_argument("--xvfb", action="store_true", help="run under xvfb-run -a instead of SDL's offscreen driver")
    ap.add_argument("--expect-error", help="the program must fail, saying this")
    ap.add_argument("--expect-status", type=int, help="with --expect-error: the exit status it must fail with")
    ap.add_argument("--absent", help="a folder that must not be there before the run nor be made by it")
    ap.add_argument("args", nargs="*", help="extra arguments for the program")
    a = ap.parse_args()

    if a.absent:
        shutil.rmtree(a.absent, ignore_errors=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    cmd = [a.program, "--data", a.data, "--scene", a.scene, "--width", str(a.width), "--height", str(a.height)]
    if a.home:
        cmd += ["--home", a.home]
    if a.out:
        cmd += ["--screenshot", a.out, "--after", a.after]
        if os.path.exists(a.out):
            os.remove(a.out)
        # The program writes into folders that exist; it makes none.
        os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    cmd += a.args
    if a.xvfb:
        cmd = ["xvfb-run", "-a"] + cmd
    else:
        env["SDL_VIDEODRIVER"] = "offscreen"
    try:
        run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=90)
    except subprocess.TimeoutExpired:
        print("FAIL: the program did not finish", file=sys.stderr)
        return 1
    sys.stderr.write(run.stderr)
    if a.absent and os.path.exists(a.absent):
        print(f"FAIL: the program made {a.absent}", file=sys.stderr)
        return 1

    if a.expect_error is not None:
        if run.returncode <= 0:
            print(f"FAIL: expected a refusal, got exit code {run.returncode}", file=sys.stderr)
            return 1
        if a.expect_error not in run.stderr:
            print(f"FAIL: the message does not mention {a.expect_error!r}", file=sys.stderr)
            return 1
        if a.expect_status is not None and run.returncode != a.expect_status:
            print(f"FAIL: expected exit status {a.expect_status}, got {run.returncode}", file=sys.stderr)
            return 1
        print(f"ok: refused with exit code {run.returncode}")
        return 0

    if run.returncode != 0:
        print(f"FAIL: exit code {run.returncode}", file=sys.stderr)
        return 1
    if not a.out or not os.path.exists(a.out):
        print("FAIL: no screenshot was written", file=sys.stderr)
        return 1
    problems, colours = check_picture(a.out, a.width, a.height)
    for p in problems:
        print(f"FAIL: {a.out}: {p}", file=sys.stderr)
    if problems:
        return 1
    print(f"ok: {a.out} shows the scene ({colours} colours)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
