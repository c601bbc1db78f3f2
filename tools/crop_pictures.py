#!/usr/bin/env python3
"""Crops boxes out of screenshots, scales them up by a whole factor (nearest pixel, so that small
things stay as sharp as they were drawn) and sets them side by side in one PNG, with a 4-pixel
dark gap between them: for the before and after pictures under docs/look/.

    tools/crop_pictures.py OUT.png SCALE PICTURE:X0,Y0,X1,Y1 [PICTURE:X0,Y0,X1,Y1 ...]

Standard library only (the PNG reader is the smoke tests')."""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "desktop"))
from render_smoke import decode_png  # noqa: E402

GAP = 4
GAP_COLOR = (24, 24, 24)


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def crop(spec, scale):
    path, box = spec.rsplit(":", 1)
    x0, y0, x1, y1 = (int(v) for v in box.split(","))
    _, _, rows = decode_png(path)
    out = []
    for y in range(y0, y1):
        row = [px[:3] for px in rows[y][x0:x1] for _ in range(scale)]
        out.extend([row] * scale)
    return out


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out, scale = sys.argv[1], int(sys.argv[2])
    parts = [crop(spec, scale) for spec in sys.argv[3:]]
    height = max(len(p) for p in parts)
    rows = []
    for y in range(height):
        row = []
        for i, p in enumerate(parts):
            if i:
                row += [GAP_COLOR] * GAP
            row += p[y] if y < len(p) else [GAP_COLOR] * len(p[0])
        rows.append(row)
    write_png(out, len(rows[0]), height, rows)


if __name__ == "__main__":
    main()
