#!/usr/bin/env python3
"""Draws every picture the game ships: weapon icons, shop and reward badges, head pictures, flags,
leaderboard art, UI sprites and the two background scenes.

    tools/make_icons.py [data-dir]        (default: data/ next to this script)

Standard library only: a small anti-aliased polygon rasteriser (exact horizontal coverage, several
sub-scanlines vertically, non-zero winding) and a PNG writer (zlib + struct). Output is the same
bytes on every run: nothing depends on the clock, and the scenes use a seeded random generator.
"""

import math
import os
import random
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# PNG output


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filter_rows(raw, stride, height):
    """Per row, the cheapest of the None, Sub and Up filters (smallest sum of signed bytes)."""
    out = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 0xFF for i in range(stride))
        up = bytes((a - b) & 0xFF for a, b in zip(row, prev))
        best = (0, row)
        best_cost = sum(v if v < 128 else 256 - v for v in row)
        for kind, data in ((1, sub), (2, up)):
            cost = sum(v if v < 128 else 256 - v for v in data)
            if cost < best_cost:
                best, best_cost = (kind, data), cost
        out.append(best[0])
        out += best[1]
        prev = row
    return bytes(out)


def write_png(path, width, height, rgba):
    """rgba: bytes of straight (not premultiplied) 8-bit RGBA, rows top to bottom."""
    stride = width * 4
    data = zlib.compress(_filter_rows(rgba, stride, height), 9)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_png_chunk(b"IHDR", header))
        f.write(_png_chunk(b"IDAT", data))
        f.write(_png_chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------
# Rasteriser

SUBSAMPLES = 5


def _coverage(contours, width, height):
    """Yields (y, x0, coverage list) for every row the contours touch (non-zero winding)."""
    edges = []
    for contour in contours:
        n = len(contour)
        for i in range(n):
            x0, y0 = contour[i]
            x1, y1 = contour[(i + 1) % n]
            if y0 == y1:
                continue
            winding = 1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
                winding = -1
            edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), winding))
    if not edges:
        return
    edges.sort()
    top = max(0, int(math.floor(edges[0][0])))
    bottom = min(height, int(math.ceil(max(e[1] for e in edges))))
    step = 1.0 / SUBSAMPLES
    nxt = 0
    active = []
    for y in range(top, bottom):
        while nxt < len(edges) and edges[nxt][0] < y + 1:
            active.append(edges[nxt])
            nxt += 1
        active = [e for e in active if e[1] > y]
        if not active:
            continue
        acc = [0.0] * (width + 2)
        diff = [0.0] * (width + 2)
        lo, hi = width, -1
        for k in range(SUBSAMPLES):
            sy = y + (k + 0.5) * step
            xs = [(ex + (sy - ey0) * slope, d) for ey0, ey1, ex, slope, d in active if ey0 <= sy < ey1]
            if len(xs) < 2:
                continue
            xs.sort()
            wind = 0
            for j in range(len(xs) - 1):
                wind += xs[j][1]
                if wind == 0:
                    continue
                a, b = xs[j][0], xs[j + 1][0]
                if a < 0:
                    a = 0.0
                if b > width:
                    b = float(width)
                if b <= a:
                    continue
                ia, ib = int(a), int(b)
                if ia == ib:
                    acc[ia] += (b - a) * step
                else:
                    acc[ia] += (ia + 1 - a) * step
                    diff[ia + 1] += step
                    diff[ib] -= step
                    acc[ib] += (b - ib) * step
                lo = min(lo, ia)
                hi = max(hi, ib)
        if hi < lo:
            continue
        hi = min(hi, width - 1)
        row = []
        run = 0.0
        for x in range(lo, hi + 1):
            run += diff[x]
            row.append(acc[x] + run)
        yield y, lo, row


def _unit(color):
    r, g, b = color[0] / 255.0, color[1] / 255.0, color[2] / 255.0
    a = color[3] / 255.0 if len(color) > 3 else 1.0
    return r, g, b, a


class Canvas:
    """RGBA picture held as premultiplied floats in 0..1."""

    def __init__(self, width, height, color=None):
        self.w, self.h = width, height
        self.px = [0.0] * (width * height * 4)
        if color is not None:
            r, g, b, a = _unit(color)
            self.px = [r * a, g * a, b * a, a] * (width * height)

    def fill(self, contours, paint, opacity=1.0):
        """Paints the area of the contours; paint is an (r, g, b[, a]) tuple or a function (x, y) -> tuple."""
        px, w = self.px, self.w
        solid = None if callable(paint) else _unit(paint)
        for y, x0, row in _coverage(contours, self.w, self.h):
            j = (y * w + x0) * 4
            for i, c in enumerate(row):
                if c > 0.0005:
                    if c > 1.0:
                        c = 1.0
                    r, g, b, a = solid if solid else _unit(paint(x0 + i, y))
                    s = c * a * opacity
                    k = 1.0 - s
                    px[j] = px[j] * k + r * s
                    px[j + 1] = px[j + 1] * k + g * s
                    px[j + 2] = px[j + 2] * k + b * s
                    px[j + 3] = px[j + 3] * k + s
                j += 4

    def erase(self, contours, opacity=1.0):
        """Clears the area of the contours to transparent."""
        px, w = self.px, self.w
        for y, x0, row in _coverage(contours, self.w, self.h):
            j = (y * w + x0) * 4
            for c in row:
                if c > 0.0005:
                    k = 1.0 - min(c, 1.0) * opacity
                    px[j] *= k
                    px[j + 1] *= k
                    px[j + 2] *= k
                    px[j + 3] *= k
                j += 4

    def mask(self, contours):
        """Keeps the picture only inside the contours."""
        keep = [0.0] * (self.w * self.h)
        for y, x0, row in _coverage(contours, self.w, self.h):
            base = y * self.w + x0
            for i, c in enumerate(row):
                keep[base + i] = min(c, 1.0)
        px = self.px
        for i, k in enumerate(keep):
            if k < 1.0:
                j = i * 4
                px[j] *= k
                px[j + 1] *= k
                px[j + 2] *= k
                px[j + 3] *= k

    def shade(self, fn):
        """Paints every pixel with fn(x, y) -> (r, g, b, a) or None."""
        px, w = self.px, self.w
        for y in range(self.h):
            for x in range(w):
                color = fn(x, y)
                if color is None:
                    continue
                r, g, b, a = _unit(color)
                if a <= 0.0:
                    continue
                j = (y * w + x) * 4
                k = 1.0 - a
                px[j] = px[j] * k + r * a
                px[j + 1] = px[j + 1] * k + g * a
                px[j + 2] = px[j + 2] * k + b * a
                px[j + 3] = px[j + 3] * k + a

    def paste(self, layer, opacity=1.0):
        """Composites another canvas of the same size over this one."""
        px, lp = self.px, layer.px
        for j in range(0, len(px), 4):
            a = lp[j + 3] * opacity
            if a <= 0.0:
                continue
            k = 1.0 - a
            px[j] = px[j] * k + lp[j] * opacity
            px[j + 1] = px[j + 1] * k + lp[j + 1] * opacity
            px[j + 2] = px[j + 2] * k + lp[j + 2] * opacity
            px[j + 3] = px[j + 3] * k + a

    def to_bytes(self):
        out = bytearray(len(self.px))
        px = self.px
        for j in range(0, len(px), 4):
            a = px[j + 3]
            if a <= 0.0005:
                continue
            a = min(a, 1.0)
            out[j] = min(255, int(px[j] / a * 255.0 + 0.5))
            out[j + 1] = min(255, int(px[j + 1] / a * 255.0 + 0.5))
            out[j + 2] = min(255, int(px[j + 2] / a * 255.0 + 0.5))
            out[j + 3] = int(a * 255.0 + 0.5)
        return bytes(out)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, self.w, self.h, self.to_bytes())
        WRITTEN.append(path)


WRITTEN = []

# ---------------------------------------------------------------------------------------------
# Shapes: each returns a list of contours. Solid contours turn one way (positive area) and
# holes the other, so a union of shapes can be filled in one pass with the non-zero rule.


def _area(pts):
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts))) / 2.0


def _oriented(pts, positive=True):
    pts = list(pts)
    if (_area(pts) > 0) != positive:
        pts.reverse()
    return pts


def poly(*pts):
    return [_oriented(pts)]


def rect(x, y, w, h):
    return poly((x, y), (x + w, y), (x + w, y + h), (x, y + h))


def _segments(r):
    return max(12, min(160, int(r * 1.2)))


def ellipse(cx, cy, rx, ry, rotation=0.0):
    n = _segments(max(rx, ry))
    cr, sr = math.cos(rotation), math.sin(rotation)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return [_oriented(pts)]


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ring(cx, cy, outer, inner):
    return circle(cx, cy, outer) + [_oriented(circle(cx, cy, inner)[0], positive=False)]


def rrect(x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    if r == 0:
        return rect(x, y, w, h)
    n = max(3, _segments(r) // 4)
    pts = []
    for cx, cy, start in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
                          (x + r, y + r, 180)):
        for i in range(n + 1):
            t = math.radians(start + 90.0 * i / n)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return [_oriented(pts)]


def rrect_frame(x, y, w, h, r, thickness):
    inner = rrect(x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness, max(0.0, r - thickness))
    return rrect(x, y, w, h, r) + [_oriented(inner[0], positive=False)]


def line(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / length * width / 2.0, dx / length * width / 2.0
    return poly((x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny))


def stroke(pts, width, round_ends=True):
    """A polyline of the given width with round joints."""
    shapes = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        shapes += line(x0, y0, x1, y1, width)
    joints = pts[1:-1] if not round_ends else pts
    for x, y in joints:
        shapes += circle(x, y, width / 2.0)
    return shapes


def arc_points(cx, cy, r, start_deg, end_deg, n=None):
    n = n or max(8, int(abs(end_deg - start_deg) / 6))
    return [(cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / n)),
             cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / n))) for i in range(n + 1)]


def annulus_sector(cx, cy, outer, inner, start_deg, end_deg):
    pts = arc_points(cx, cy, outer, start_deg, end_deg) + arc_points(cx, cy, inner, end_deg, start_deg)
    return [_oriented(pts)]


def star(cx, cy, outer, inner, points=5, rotation_deg=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        t = math.radians(rotation_deg + 180.0 * i / points)
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return [_oriented(pts)]


def transform(shapes, scale=1.0, dx=0.0, dy=0.0, rotation_deg=0.0, cx=0.0, cy=0.0):
    """Rotates about (cx, cy), then scales about the origin, then moves by (dx, dy)."""
    c, s = math.cos(math.radians(rotation_deg)), math.sin(math.radians(rotation_deg))
    out = []
    for contour in shapes:
        pts = []
        for x, y in contour:
            x, y = x - cx, y - cy
            x, y = x * c - y * s + cx, x * s + y * c + cy
            pts.append((x * scale + dx, y * scale + dy))
        out.append(pts)
    return out


class Drawing:
    """A silhouette built from solid shapes (one union) and cut-outs, in drawing order."""

    def __init__(self):
        self.ops = []

    def add(self, *shapes):
        contours = [c for shape in shapes for c in shape]
        if self.ops and self.ops[-1][0] == "add":
            self.ops[-1][1].extend(contours)
        else:
            self.ops.append(("add", contours))
        return self

    def cut(self, *shapes):
        self.ops.append(("cut", [c for shape in shapes for c in shape]))
        return self

    def bbox(self):
        pts = [p for kind, contours in self.ops if kind == "add" for c in contours for p in c]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def fitted(self, x, y, w, h):
        """The drawing scaled uniformly and centred into the box (x, y, w, h)."""
        x0, y0, x1, y1 = self.bbox()
        scale = min(w / (x1 - x0), h / (y1 - y0))
        dx = x + (w - (x1 - x0) * scale) / 2.0 - x0 * scale
        dy = y + (h - (y1 - y0) * scale) / 2.0 - y0 * scale
        out = Drawing()
        out.ops = [(kind, transform(contours, scale, dx, dy)) for kind, contours in self.ops]
        return out

    def render(self, canvas, paint, opacity=1.0, offset=(0.0, 0.0)):
        layer = Canvas(canvas.w, canvas.h)
        for kind, contours in self.ops:
            contours = transform(contours, 1.0, offset[0], offset[1])
            if kind == "add":
                layer.fill(contours, paint)
            else:
                layer.erase(contours)
        canvas.paste(layer, opacity)


# ---------------------------------------------------------------------------------------------
# Colours and paints


def hex_color(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def vertical(top, bottom, y0, y1):
    span = float(y1 - y0) or 1.0
    return lambda x, y: mix(top, bottom, (y + 0.5 - y0) / span)


def diagonal(c0, c1, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    norm = float(dx * dx + dy * dy) or 1.0
    return lambda x, y: mix(c0, c1, ((x + 0.5 - x0) * dx + (y + 0.5 - y0) * dy) / norm)


def radial(inner, outer, cx, cy, r):
    return lambda x, y: mix(inner, outer, math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r)


def smoothstep(e0, e1, v):
    t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)

# ---------------------------------------------------------------------------------------------
# Weapons (256 x 128 design space, muzzle to the right)


def _trigger_guard(d, x, y, w, h):
    d.add(stroke([(x, y), (x, y + h), (x + w, y + h), (x + w + 3, y)], 3.2))
    d.add(poly((x + w * 0.35, y), (x + w * 0.55, y), (x + w * 0.5, y + h * 0.6), (x + w * 0.38, y + h * 0.75)))


def _rail(d, x, y, w, h, pitch=6.0):
    d.add(rect(x, y, w, h))
    cuts = []
    t = x + pitch / 2
    while t < x + w - pitch / 2:
        cuts += rect(t, y - 0.5, pitch * 0.45, h * 0.5)
        t += pitch
    d.cut(*[[c] for c in cuts])


def _scope(d, x0, x1, y, radius, bell):
    """Tube from x0 to x1 at centre height y, with eyepiece and objective bells."""
    d.add(rect(x0, y - radius, x1 - x0, 2 * radius))
    top, bottom = y - radius, y + radius
    front, back = bell * 0.45, bell * 0.3
    d.add(poly((x1, top), (x1 + bell * 0.9, top - front), (x1 + bell * 1.3, top - front),
               (x1 + bell * 1.3, bottom + front), (x1 + bell * 0.9, bottom + front), (x1, bottom)))
    d.add(poly((x0, top), (x0 - bell * 0.6, top - back), (x0 - bell * 1.1, top - back),
               (x0 - bell * 1.1, bottom + back), (x0 - bell * 0.6, bottom + back), (x0, bottom)))
    mid = (x0 + x1) / 2.0
    d.add(rect(mid - 4, y - radius - 6, 8, 6))


def weapon_glock():
    d = Drawing()
    d.add(rrect(52, 22, 150, 27, 3), rect(192, 16, 6, 7), rect(58, 16, 9, 7))
    d.add(rect(64, 48, 132, 11))
    d.add(poly((62, 52), (106, 52), (100, 74), (94, 112), (58, 112), (50, 105), (58, 72)))
    d.add(poly((104, 57), (144, 57), (144, 63), (136, 82), (104, 82)))
    d.cut(poly((110, 62), (136, 62), (130, 76), (110, 76)))
    d.add(poly((117, 60), (123, 60), (121, 70), (117, 74)))
    d.cut(*[line(68 + 5 * i, 27, 68 + 5 * i, 44, 1.8) for i in range(6)])
    d.cut(line(70, 80, 96, 80, 2.0), line(68, 90, 94, 90, 2.0), line(66, 100, 92, 100, 2.0))
    return d


def weapon_deagle():
    d = Drawing()
    d.add(rrect(40, 18, 178, 33, 3), rect(50, 13, 162, 6), rect(204, 8, 7, 6), rect(50, 9, 10, 5))
    d.add(poly((34, 24), (42, 20), (42, 34), (30, 30)))
    d.add(rect(56, 50, 124, 13))
    d.add(poly((56, 58), (108, 58), (102, 82), (98, 118), (50, 118), (42, 111), (50, 80)))
    d.add(poly((106, 61), (152, 61), (152, 67), (143, 90), (106, 90)))
    d.cut(poly((112, 66), (143, 66), (136, 84), (112, 84)))
    d.add(poly((122, 64), (129, 64), (127, 76), (122, 80)))
    d.cut(line(66, 41, 212, 41, 2.4))
    d.cut(*[line(54 + 5 * i, 24, 54 + 5 * i, 36, 1.8) for i in range(5)])
    return d


def weapon_ak47():
    d = Drawing()
    d.add(poly((6, 44), (70, 40), (72, 60), (14, 80), (6, 78)))
    d.add(rrect(68, 34, 86, 27, 4))
    d.add(poly((100, 58), (117, 58), (111, 88), (96, 88)))
    _trigger_guard(d, 116, 60, 16, 9)
    d.add(poly((130, 58), (152, 58), (158, 74), (166, 90), (173, 102), (157, 110), (148, 95), (139, 78)))
    d.add(rrect(152, 40, 48, 18, 3), rect(152, 34, 58, 6))
    d.add(rect(198, 44, 44, 6), poly((222, 44), (225, 31), (230, 31), (232, 44)), rect(240, 42, 11, 9))
    d.add(rect(149, 30, 9, 6))
    d.cut(line(156, 49, 196, 49, 2.0))
    return d


def weapon_m4a1():
    d = Drawing()
    d.add(poly((10, 42), (40, 42), (44, 46), (70, 46), (70, 56), (44, 56), (40, 72), (12, 74), (8, 70)))
    d.cut(poly((16, 50), (34, 50), (32, 64), (16, 66)))
    d.add(rect(70, 38, 82, 24), rect(66, 36, 6, 4))
    _rail(d, 72, 31, 126, 7)
    d.add(poly((96, 60), (112, 60), (106, 91), (92, 91)))
    _trigger_guard(d, 112, 62, 14, 9)
    d.add(rect(122, 58, 26, 8), poly((124, 62), (146, 62), (151, 98), (131, 100)))
    d.add(rrect(150, 38, 52, 21, 3))
    d.cut(*[rrect(158 + 12 * i, 44, 8, 9, 4) for i in range(3)])
    d.add(poly((194, 38), (198, 23), (205, 23), (206, 38)))
    d.add(rect(202, 44, 32, 5), rect(231, 41, 15, 11))
    return d


def weapon_scar():
    d = Drawing()
    d.add(poly((6, 40), (58, 40), (62, 46), (62, 60), (40, 62), (20, 76), (8, 76), (4, 68)))
    d.cut(poly((22, 47), (50, 47), (46, 55), (28, 66)))
    d.add(rect(58, 34, 148, 21))
    _rail(d, 62, 28, 140, 6)
    d.add(rect(74, 54, 74, 11))
    d.add(poly((94, 62), (110, 62), (104, 93), (90, 93)))
    _trigger_guard(d, 110, 64, 12, 9)
    d.add(poly((126, 63), (147, 63), (149, 104), (128, 104)))
    d.cut(line(132, 72, 144, 72, 1.6), line(132, 82, 144, 82, 1.6), line(132, 92, 144, 92, 1.6))
    d.add(rect(168, 54, 28, 6))
    d.add(rect(206, 40, 28, 6), rect(232, 37, 15, 12), rect(196, 21, 6, 7))
    d.cut(line(150, 44, 200, 44, 2.0))
    return d


def weapon_shotgun():
    d = Drawing()
    d.add(poly((4, 40), (24, 38), (80, 43), (80, 60), (72, 62), (24, 77), (8, 82), (3, 76)))
    d.add(rrect(78, 40, 58, 23, 3))
    _trigger_guard(d, 92, 62, 16, 10)
    d.add(poly((80, 58), (96, 58), (88, 72), (76, 70)))
    d.add(rect(134, 40, 114, 7), rect(134, 50, 94, 7))
    d.add(rrect(150, 46, 50, 17, 5))
    d.cut(*[line(158 + 8 * i, 49, 158 + 8 * i, 60, 2.0) for i in range(5)])
    d.add(circle(245, 38.5, 2.6))
    return d


def weapon_m249():
    d = Drawing()
    d.add(poly((6, 40), (52, 42), (60, 46), (60, 62), (50, 64), (10, 74), (6, 72)))
    d.cut(poly((18, 48), (46, 48), (44, 56), (20, 64)))
    d.add(rect(58, 34, 98, 30), poly((70, 35), (150, 35), (146, 27), (76, 27)))
    d.add(stroke([(150, 34), (156, 20), (182, 20), (186, 36)], 4.5))
    d.add(poly((90, 62), (106, 62), (100, 93), (86, 93)))
    _trigger_guard(d, 106, 64, 10, 9)
    d.add(rrect(116, 60, 44, 38, 7))
    d.cut(line(124, 72, 152, 72, 2.0), line(124, 82, 152, 82, 2.0))
    d.add(rect(156, 38, 40, 19), rect(194, 48, 22, 6))
    d.add(rect(194, 42, 44, 6), rect(235, 39, 13, 12))
    d.add(stroke([(210, 50), (196, 104)], 4.5), stroke([(212, 50), (228, 104)], 4.5))
    return d


def weapon_mg42():
    d = Drawing()
    d.add(poly((4, 42), (54, 44), (60, 50), (60, 60), (50, 62), (8, 76), (4, 72)))
    d.add(rect(58, 38, 72, 22), poly((64, 39), (126, 39), (122, 31), (70, 31)))
    d.add(poly((74, 58), (90, 58), (84, 90), (70, 90)))
    _trigger_guard(d, 90, 60, 8, 8)
    d.add(circle(116, 74, 17), rect(106, 58, 20, 6))
    d.cut(ring(116, 74, 11.5, 9.0))
    d.add(rect(128, 37, 92, 19))
    d.cut(*[rrect(136 + 12 * i, 41, 7, 11, 3.5) for i in range(7)])
    d.add(poly((218, 40), (236, 37), (248, 37), (248, 55), (236, 55), (218, 53)))
    d.add(poly((208, 37), (210, 26), (216, 26), (216, 37)))
    d.add(stroke([(200, 56), (186, 104)], 4.5), stroke([(202, 56), (218, 104)], 4.5))
    return d


def weapon_awm():
    d = Drawing()
    d.add(rect(2, 36, 7, 46))
    d.add(poly((6, 38), (22, 36), (48, 45), (100, 47), (100, 64), (84, 64), (72, 77), (42, 75), (12, 82), (6, 80)))
    d.cut(poly((50, 54), (72, 54), (68, 67), (50, 65)))
    d.add(poly((26, 36), (64, 38), (64, 46), (26, 42)))
    d.add(rect(98, 44, 54, 15))
    d.add(stroke([(122, 56), (114, 68)], 3.5), circle(113, 70, 4.5))
    d.add(rect(126, 58, 18, 14))
    _trigger_guard(d, 102, 59, 14, 9)
    d.add(poly((150, 44), (202, 46), (202, 56), (150, 61)))
    d.add(rect(200, 47.5, 42, 5), rect(238, 45, 12, 10))
    _scope(d, 104, 168, 26, 4.5, 11)
    d.add(rect(114, 30, 8, 15), rect(150, 30, 8, 15))
    return d


def weapon_barrett():
    d = Drawing()
    d.add(rect(2, 38, 7, 42))
    d.add(poly((6, 40), (16, 38), (60, 44), (60, 66), (16, 78), (6, 80)))
    d.cut(poly((22, 50), (48, 50), (46, 60), (24, 66)))
    d.add(rect(58, 38, 112, 29))
    _rail(d, 62, 31, 104, 7)
    d.add(poly((90, 65), (106, 65), (100, 96), (86, 96)))
    _trigger_guard(d, 106, 67, 10, 9)
    d.add(rect(120, 66, 28, 23))
    d.add(rect(168, 40, 32, 19), rect(198, 44, 34, 9))
    d.add(rect(230, 37, 21, 23))
    d.cut(rect(235, 41, 4, 15), rect(243, 41, 4, 15))
    _scope(d, 84, 146, 17, 5, 12)
    d.add(rect(94, 22, 8, 10), rect(130, 22, 8, 10))
    d.add(stroke([(188, 58), (174, 106)], 5.0), stroke([(190, 58), (206, 106)], 5.0))
    return d


def weapon_knife():
    d = Drawing()
    d.add(poly((110, 50), (196, 50), (214, 54), (232, 60), (249, 67), (232, 74), (208, 80), (180, 82), (110, 82)))
    d.cut(*[poly((128 + 9 * k, 49), (132.5 + 9 * k, 55), (137 + 9 * k, 49)) for k in range(6)])
    d.cut(line(122, 63, 186, 63, 3.0))
    d.add(rrect(100, 38, 11, 56, 3))
    d.add(poly((100, 52), (20, 54), (12, 58), (10, 66), (12, 74), (20, 78), (36, 80), (44, 76), (52, 80), (60, 76),
               (68, 80), (76, 76), (84, 80), (100, 80)))
    d.add(circle(14, 66, 9))
    d.cut(circle(14, 66, 3.5))
    return d


def weapon_grenade():
    d = Drawing()
    d.add(ellipse(120, 76, 31, 37))
    d.add(rect(107, 30, 26, 14), rrect(103, 25, 34, 8, 2))
    d.add(poly((132, 26), (146, 30), (156, 40), (159, 82), (152, 84), (150, 45), (142, 37), (132, 34)))
    d.add(ring(94, 30, 12, 8.5), stroke([(104, 31), (110, 33)], 3))
    cuts = [line(86, y, 149, y, 2.6) for y in (60, 76, 92)] + [line(120, 44, 120, 114, 2.6)]
    d.cut(*cuts)
    return d


WEAPONS = {
    "Glock": weapon_glock, "Deagle": weapon_deagle, "AK47": weapon_ak47, "M4A1": weapon_m4a1,
    "SCAR": weapon_scar, "Shotgun": weapon_shotgun, "M249": weapon_m249, "MG42": weapon_mg42,
    "AWM": weapon_awm, "Barrett": weapon_barrett, "Knife": weapon_knife, "Grenade": weapon_grenade,
}


def make_weapon_icons(data):
    for name, build in WEAPONS.items():
        c = Canvas(256, 128)
        build().fitted(6, 6, 244, 116).render(c, WHITE)
        c.save(os.path.join(data, "Icons", "Weapons", name + ".png"))


# ---------------------------------------------------------------------------------------------
# Badges and reward pictures


def badge_disc(c, cx, cy, r, color):
    dark = mix(color, BLACK, 0.45)
    light = mix(color, WHITE, 0.35)
    c.fill(circle(cx, cy + r * 0.04, r), (0, 0, 0, 90))
    c.fill(circle(cx, cy, r), dark)
    c.fill(circle(cx, cy, r * 0.88), diagonal(light, mix(color, BLACK, 0.15), cx - r, cy - r, cx + r, cy + r))
    c.fill(ring(cx, cy, r * 0.84, r * 0.80), (255, 255, 255, 70))


def silhouette(c, drawing, box, color=WHITE, shadow=True):
    fitted = drawing.fitted(*box)
    if shadow:
        fitted.render(c, (0, 0, 0, 255), 0.35, offset=(1.5, 2.0))
    fitted.render(c, color)


SHOP_TYPES = {
    "Knife": ("Knife", hex_color("6b7b8c")), "Pistola": ("Glock", hex_color("1f9e9a")),
    "Rifle": ("AK47", hex_color("e07b25")), "MachineGun": ("M249", hex_color("c73b3b")),
    "Sniper": ("AWM", hex_color("5b4fc4")), "Grenade": ("Grenade", hex_color("4f9a3a")),
}


def make_shop_badges(data):
    for type_name, (weapon, color) in SHOP_TYPES.items():
        c = Canvas(96, 96)
        badge_disc(c, 48, 48, 45, color)
        box = (22, 26, 52, 44) if weapon == "Grenade" else (13, 22, 70, 52)
        silhouette(c, WEAPONS[weapon](), box)
        c.save(os.path.join(data, "Shop", "WeaponType", type_name + ".png"))


GOLD = (hex_color("ffe27a"), hex_color("e3a82b"), hex_color("9c6a12"))
SILVER = (hex_color("f4f6f9"), hex_color("b9c1ca"), hex_color("6f7882"))
BRONZE = (hex_color("f0b07a"), hex_color("c27a3e"), hex_color("7a4520"))


def coin(c, cx, cy, r, metal=GOLD, emblem=True):
    light, mid, dark = metal
    c.fill(circle(cx + r * 0.05, cy + r * 0.08, r), (0, 0, 0, 70))
    c.fill(circle(cx, cy, r), dark)
    c.fill(circle(cx, cy, r * 0.92), diagonal(light, mid, cx - r, cy - r, cx + r * 0.6, cy + r * 0.6))
    c.fill(ring(cx, cy, r * 0.74, r * 0.66), mix(mid, dark, 0.5))
    if emblem:
        c.fill(star(cx + r * 0.03, cy + r * 0.05, r * 0.44, r * 0.19), mix(mid, dark, 0.7))
        c.fill(star(cx, cy, r * 0.44, r * 0.19), mix(light, mid, 0.4))
    c.fill(annulus_sector(cx, cy, r * 0.86, r * 0.78, 195, 255), (255, 255, 255, 150))


def medical_bag(c, cx, cy, s):
    red, dark = hex_color("d8343a"), hex_color("8e1c22")
    c.fill(stroke(arc_points(cx, cy - s * 0.28, s * 0.22, 180, 360), s * 0.07), hex_color("5a1014"))
    c.fill(rrect(cx - s * 0.46 + 2, cy - s * 0.28 + 4, s * 0.92, s * 0.66, s * 0.1), (0, 0, 0, 70))
    c.fill(rrect(cx - s * 0.46, cy - s * 0.28, s * 0.92, s * 0.66, s * 0.1), dark)
    c.fill(rrect(cx - s * 0.43, cy - s * 0.25, s * 0.86, s * 0.60, s * 0.08),
           vertical(mix(red, WHITE, 0.2), red, cy - s * 0.25, cy + s * 0.35))
    c.fill(rect(cx - s * 0.43, cy - s * 0.12, s * 0.86, s * 0.03), (0, 0, 0, 60))
    c.fill(circle(cx, cy + s * 0.08, s * 0.2), WHITE)
    c.fill(rect(cx - s * 0.05, cy + s * 0.08 - s * 0.14, s * 0.1, s * 0.28), red)
    c.fill(rect(cx - s * 0.14, cy + s * 0.08 - s * 0.05, s * 0.28, s * 0.1), red)


def colour_grenade(c, cx, cy, s):
    olive, dark = hex_color("6f8a3a"), hex_color("38471b")
    metal = hex_color("a9b0b8")
    c.fill(ellipse(cx + 2, cy + 4, s * 0.3, s * 0.36), (0, 0, 0, 70))
    c.fill(ellipse(cx, cy, s * 0.3, s * 0.36), dark)
    body = radial(mix(olive, WHITE, 0.25), olive, cx - s * 0.1, cy - s * 0.12, s * 0.4)
    c.fill(ellipse(cx, cy, s * 0.27, s * 0.33), body)
    for dy in (-0.12, 0.03, 0.18):
        c.fill(line(cx - s * 0.28, cy + s * dy, cx + s * 0.28, cy + s * dy, s * 0.025), dark)
    c.fill(line(cx, cy - s * 0.33, cx, cy + s * 0.33, s * 0.025), dark)
    c.fill(rect(cx - s * 0.1, cy - s * 0.46, s * 0.2, s * 0.13), metal)
    c.fill(rrect(cx - s * 0.13, cy - s * 0.5, s * 0.26, s * 0.07, 2), mix(metal, BLACK, 0.2))
    c.fill(poly((cx + s * 0.1, cy - s * 0.48), (cx + s * 0.24, cy - s * 0.42), (cx + s * 0.32, cy - s * 0.3),
                (cx + s * 0.34, cy + s * 0.05), (cx + s * 0.28, cy + s * 0.06), (cx + s * 0.26, cy - s * 0.28),
                (cx + s * 0.2, cy - s * 0.37), (cx + s * 0.1, cy - s * 0.4)), mix(metal, BLACK, 0.1))
    c.fill(ring(cx - s * 0.22, cy - s * 0.44, s * 0.1, s * 0.07), metal)


def make_reward_icons(data):
    folder = os.path.join(data, "SignIn", "RewardType")
    c = Canvas(128, 128)
    coin(c, 64, 64, 54)
    c.save(os.path.join(folder, "Coin.png"))
    c = Canvas(128, 128)
    colour_grenade(c, 64, 70, 110)
    c.save(os.path.join(folder, "Grenade.png"))
    c = Canvas(128, 128)
    medical_bag(c, 64, 68, 116)
    c.save(os.path.join(folder, "MedicalBag.png"))
    c = Canvas(128, 128)
    fitted = weapon_ak47().fitted(6, 30, 116, 68)
    fitted.render(c, (0, 0, 0, 255), 0.4, offset=(2.0, 3.0))
    fitted.render(c, vertical(hex_color("9aa4ae"), hex_color("3a4149"), 30, 98))
    c.save(os.path.join(folder, "Gun.png"))


# ---------------------------------------------------------------------------------------------
# Head pictures

SKINS = {"light": hex_color("f2c9a0"), "medium": hex_color("d9a06b"), "tan": hex_color("b97c4a"),
         "dark": hex_color("7a4a2a")}

HEADS = [
    # background, skin, headgear, headgear colour, accessory
    ("3b78c4", "light", "helmet", "5b6b3a", None),
    ("c43b3b", "medium", "beret", "2f5d2f", None),
    ("3c9a4f", "dark", "cap", "1f2e4f", "mustache"),
    ("e08a2a", "light", "bandana", "b02828", "paint"),
    ("7a4fc4", "tan", "hair", "1c1c1c", "shades"),
    ("2a9a9a", "dark", "boonie", "b8a27a", "beard"),
    ("e0c02a", "light", "balaclava", "1e1e22", None),
    ("d35f9a", "medium", "headset", "5a3a1e", None),
    ("56677a", "tan", None, None, "beard"),
    ("8ab83a", "light", "helmet", "c2a46e", "goggles"),
    ("2ab0d8", "dark", "beret", "a31e2a", None),
    ("a8324e", "medium", "cap", "4a5a2a", "shades"),
]


def face(c, cx, cy, skin, accessory):
    shade = mix(skin, BLACK, 0.25)
    c.fill(ellipse(cx - 25, cy + 2, 6, 9), shade)
    c.fill(ellipse(cx + 25, cy + 2, 6, 9), shade)
    c.fill(ellipse(cx, cy, 25, 30), skin)
    eye = hex_color("1e1a18")
    if accessory == "shades":
        c.fill(rrect(cx - 21, cy - 6, 18, 10, 4), eye)
        c.fill(rrect(cx + 3, cy - 6, 18, 10, 4), eye)
        c.fill(rect(cx - 4, cy - 4, 8, 2.5), eye)
        c.fill(rect(cx - 18, cy - 4, 6, 2), (255, 255, 255, 120))
    else:
        c.fill(ellipse(cx - 10, cy - 1, 3.2, 3.6), eye)
        c.fill(ellipse(cx + 10, cy - 1, 3.2, 3.6), eye)
        c.fill(line(cx - 16, cy - 9, cx - 5, cy - 10, 2.6), mix(skin, BLACK, 0.6))
        c.fill(line(cx + 5, cy - 10, cx + 16, cy - 9, 2.6), mix(skin, BLACK, 0.6))
    c.fill(poly((cx, cy + 1), (cx + 4, cy + 10), (cx - 3, cy + 11)), shade)
    if accessory == "beard":
        beard = hex_color("3a2616")
        pts = arc_points(cx, cy + 2, 25, 0, 180)
        c.fill(poly(*(pts + [(cx - 14, cy + 10), (cx + 14, cy + 10)])), beard)
        c.fill(ellipse(cx, cy + 17, 7, 3), skin)
    if accessory == "mustache":
        c.fill(poly((cx - 11, cy + 15), (cx, cy + 12), (cx + 11, cy + 15), (cx + 9, cy + 18), (cx, cy + 15.5),
                    (cx - 9, cy + 18)), hex_color("2a1a10"))
    mouth = mix(skin, hex_color("7a2020"), 0.6)
    if accessory != "beard":
        c.fill(stroke(arc_points(cx, cy + 12, 8, 30, 150), 2.4), mouth)
    if accessory == "paint":
        for dx in (-1, 1):
            c.fill(line(cx + dx * 13, cy + 6, cx + dx * 21, cy + 4, 2.8), hex_color("2f3a1f"))
            c.fill(line(cx + dx * 13, cy + 11, cx + dx * 21, cy + 9, 2.8), hex_color("2f3a1f"))


def headgear(c, cx, cy, kind, color, skin):
    dark = mix(color, BLACK, 0.35)
    if kind == "helmet":
        c.fill(poly(*arc_points(cx, cy - 6, 31, 180, 360)), color)
        c.fill(rect(cx - 33, cy - 8, 66, 6), dark)
        c.fill(annulus_sector(cx, cy - 6, 27, 22, 215, 260), (255, 255, 255, 60))
    elif kind == "beret":
        c.fill(ellipse(cx - 4, cy - 22, 32, 13, math.radians(-10)), color)
        c.fill(rect(cx - 26, cy - 20, 52, 5), dark)
        c.fill(circle(cx + 10, cy - 21, 3.5), hex_color("e8c440"))
    elif kind == "cap":
        c.fill(poly(*arc_points(cx, cy - 12, 27, 180, 360)), color)
        c.fill(poly((cx - 27, cy - 12), (cx + 27, cy - 12), (cx + 44, cy - 8), (cx + 26, cy - 6), (cx - 27, cy - 8)),
               dark)
        c.fill(circle(cx, cy - 39, 2.5), dark)
    elif kind == "bandana":
        c.fill(poly(*arc_points(cx, cy - 8, 26, 180, 360)), color)
        c.fill(rect(cx - 26, cy - 12, 52, 7), dark)
        c.fill(poly((cx - 24, cy - 10), (cx - 38, cy - 2), (cx - 34, cy + 6), (cx - 22, cy - 4)), color)
        for dx in (-12, 0, 12):
            c.fill(circle(cx + dx, cy - 24, 2.2), (255, 255, 255, 200))
    elif kind == "hair":
        c.fill(poly(*arc_points(cx, cy - 6, 27, 175, 365)), color)
        c.fill(poly((cx - 27, cy - 8), (cx - 24, cy + 4), (cx - 20, cy - 10)), color)
        c.fill(poly((cx + 27, cy - 8), (cx + 24, cy + 4), (cx + 20, cy - 10)), color)
    elif kind == "boonie":
        c.fill(ellipse(cx, cy - 16, 42, 8), dark)
        c.fill(poly(*arc_points(cx, cy - 16, 25, 180, 360)), color)
        c.fill(rect(cx - 25, cy - 20, 50, 4), dark)
    elif kind == "balaclava":
        c.fill(ellipse(cx, cy, 29, 34), color)
        c.fill(rrect(cx - 20, cy - 9, 40, 15, 7), skin)
        c.fill(ellipse(cx - 10, cy - 1, 3.2, 3.6), hex_color("1e1a18"))
        c.fill(ellipse(cx + 10, cy - 1, 3.2, 3.6), hex_color("1e1a18"))
    elif kind == "headset":
        c.fill(poly(*arc_points(cx, cy - 6, 27, 175, 365)), color)
        c.fill(stroke(arc_points(cx, cy - 4, 31, 180, 360), 5), hex_color("2a2a2e"))
        c.fill(rrect(cx - 36, cy - 8, 10, 20, 4), hex_color("2a2a2e"))
        c.fill(rrect(cx + 26, cy - 8, 10, 20, 4), hex_color("2a2a2e"))
        c.fill(stroke([(cx - 31, cy + 10), (cx - 24, cy + 22), (cx - 10, cy + 24)], 2.2), hex_color("2a2a2e"))
        c.fill(circle(cx - 9, cy + 24, 3), hex_color("2a2a2e"))


def goggles(c, cx, cy):
    strap = hex_color("2a2a2e")
    c.fill(rect(cx - 30, cy - 16, 60, 5), strap)
    c.fill(rrect(cx - 19, cy - 21, 17, 11, 5), hex_color("e0a040"))
    c.fill(rrect(cx + 2, cy - 21, 17, 11, 5), hex_color("e0a040"))
    c.fill(rrect(cx - 16, cy - 19, 6, 3, 1.5), (255, 255, 255, 150))


def make_head_sprites(data):
    folder = os.path.join(data, "HeadSprite")
    for i, (bg, skin_name, gear, gear_color, accessory) in enumerate(HEADS, start=1):
        c = Canvas(128, 128)
        bgc = hex_color(bg)
        c.fill(circle(64, 64, 62), mix(bgc, BLACK, 0.35))
        c.fill(circle(64, 64, 58), radial(mix(bgc, WHITE, 0.3), bgc, 50, 40, 80))
        people = Canvas(128, 128)
        skin = SKINS[skin_name]
        shirt = mix(bgc, BLACK, 0.55)
        people.fill(ellipse(64, 128, 50, 30), shirt)
        people.fill(poly((50, 100), (64, 112), (78, 100), (76, 104), (64, 118), (52, 104)), mix(shirt, WHITE, 0.2))
        people.fill(rect(54, 80, 20, 22), mix(skin, BLACK, 0.15))
        face(people, 64, 60, skin, accessory)
        if gear:
            headgear(people, 64, 60, gear, hex_color(gear_color), skin)
        if accessory == "goggles":
            goggles(people, 64, 60)
        people.mask(circle(64, 64, 58))
        c.paste(people)
        c.fill(annulus_sector(64, 64, 55, 51, 200, 250), (255, 255, 255, 70))
        c.save(os.path.join(folder, "HeadSprites", "HeadSprite%d.png" % i))
    c = Canvas(128, 128)
    c.fill(circle(64, 64, 62), hex_color("7d8288"))
    c.fill(circle(64, 64, 58), radial(hex_color("c3c7cc"), hex_color("a4a9af"), 50, 40, 80))
    person = Canvas(128, 128)
    grey = hex_color("6c7177")
    person.fill(ellipse(64, 126, 48, 32), grey)
    person.fill(circle(64, 56, 25), grey)
    person.mask(circle(64, 64, 58))
    c.paste(person)
    c.save(os.path.join(folder, "UnKnown", "Unknown.png"))


# ---------------------------------------------------------------------------------------------
# Flags (96 x 64, simplified)

FW, FH = 96, 64


def stripes_h(c, colors, weights=None):
    weights = weights or [1] * len(colors)
    total = float(sum(weights))
    y = 0.0
    for color, wgt in zip(colors, weights):
        h = FH * wgt / total
        c.fill(rect(0, y, FW, h + (0.5 if y + h < FH else 0)), hex_color(color))
        y += h


def stripes_v(c, colors, weights=None):
    weights = weights or [1] * len(colors)
    total = float(sum(weights))
    x = 0.0
    for color, wgt in zip(colors, weights):
        w = FW * wgt / total
        c.fill(rect(x, 0, w + (0.5 if x + w < FW else 0), FH), hex_color(color))
        x += w


def union_jack(c, x, y, w, h):
    blue, red = hex_color("012169"), hex_color("c8102e")
    c.fill(rect(x, y, w, h), blue)
    t = h / 30.0
    for a, b in (((x, y), (x + w, y + h)), ((x + w, y), (x, y + h))):
        c.fill(line(a[0], a[1], b[0], b[1], 6 * t), WHITE)
        c.fill(line(a[0], a[1], b[0], b[1], 2 * t), red)
    c.fill(rect(x + w / 2 - 5 * t, y, 10 * t, h), WHITE)
    c.fill(rect(x, y + h / 2 - 5 * t, w, 10 * t), WHITE)
    c.fill(rect(x + w / 2 - 3 * t, y, 6 * t, h), red)
    c.fill(rect(x, y + h / 2 - 3 * t, w, 6 * t), red)


def flag_us(c):
    stripes_h(c, ["b22234", "ffffff"] * 6 + ["b22234"])
    c.fill(rect(0, 0, FW * 0.42, FH * 7 / 13.0), hex_color("3c3b6e"))
    for row in range(5):
        for col in range(6 if row % 2 == 0 else 5):
            x = 3.6 + col * 6.2 + (3.1 if row % 2 else 0)
            c.fill(star(x, 3.6 + row * 6.5, 2.2, 0.9), WHITE)


def flag_gb(c):
    union_jack(c, 0, 0, FW, FH)


def flag_cn(c):
    c.fill(rect(0, 0, FW, FH), hex_color("de2910"))
    gold = hex_color("ffde00")
    c.fill(star(16, 16, 9.6, 3.7), gold)
    for x, y, rot in ((32, 6.4, -50), (38.4, 12.8, -25), (38.4, 22.4, 0), (32, 28.8, 20)):
        c.fill(star(x, y, 3.2, 1.2, rotation_deg=-90 + rot), gold)


def flag_tw(c):
    c.fill(rect(0, 0, FW, FH), hex_color("fe0000"))
    c.fill(rect(0, 0, FW / 2.0, FH / 2.0), hex_color("000095"))
    c.fill(star(24, 16, 12, 6.5, points=12), WHITE)
    c.fill(circle(24, 16, 6.2), hex_color("000095"))
    c.fill(circle(24, 16, 5.2), WHITE)


def flag_jp(c):
    c.fill(rect(0, 0, FW, FH), WHITE)
    c.fill(circle(48, 32, 19), hex_color("bc002d"))


def flag_br(c):
    c.fill(rect(0, 0, FW, FH), hex_color("009c3b"))
    c.fill(poly((48, 6), (89, 32), (48, 58), (7, 32)), hex_color("ffdf00"))
    c.fill(circle(48, 32, 14), hex_color("002776"))
    c.fill(annulus_sector(52, 46, 22, 19, 215, 325), WHITE)


def flag_pt(c):
    stripes_v(c, ["006600", "ff0000"], [2, 3])
    c.fill(ring(38.4, 32, 12, 9.5), hex_color("ffcc00"))
    c.fill(line(26.4, 32, 50.4, 32, 2.2), hex_color("ffcc00"))
    c.fill(rrect(32.4, 25, 12, 15, 4), WHITE)
    c.fill(rrect(33.6, 26.2, 9.6, 12.6, 3.4), hex_color("ff0000"))
    c.fill(rrect(35.8, 28.4, 5.2, 8.2, 2), WHITE)


def flag_de(c):
    stripes_h(c, ["000000", "dd0000", "ffce00"])


def flag_fr(c):
    stripes_v(c, ["0055a4", "ffffff", "ef4135"])


def flag_es(c):
    stripes_h(c, ["aa151b", "f1bf00", "aa151b"], [1, 2, 1])
    c.fill(rrect(20, 24, 11, 14, 3), hex_color("aa151b"))
    c.fill(rect(18, 21, 15, 3), hex_color("ad7a1a"))
    c.fill(rect(17, 24, 2.2, 14), hex_color("c8b089"))
    c.fill(rect(32, 24, 2.2, 14), hex_color("c8b089"))


def flag_it(c):
    stripes_v(c, ["009246", "ffffff", "ce2b37"])


def flag_ru(c):
    stripes_h(c, ["ffffff", "0039a6", "d52b1e"])


def flag_kr(c):
    c.fill(rect(0, 0, FW, FH), WHITE)
    red, blue = hex_color("cd2e3a"), hex_color("0047a0")
    r = 16.0
    # The disc is built at the origin, then turned along the flag's diagonal.
    disc = Canvas(FW, FH)
    angle = math.degrees(math.atan2(FH, FW))
    for contours, color in ((circle(0, 0, r), blue), (poly(*arc_points(0, 0, r, 180, 360)), red),
                            (circle(-r / 2, 0, r / 2), red), (circle(r / 2, 0, r / 2), blue)):
        disc.fill(transform(contours, 1.0, 48, 32, angle), color)
    c.paste(disc)
    black = hex_color("000000")
    for corner, pattern in (((-1, -1), (1, 1, 1)), ((1, 1), (0, 0, 0)), ((1, -1), (0, 1, 0)), ((-1, 1), (1, 0, 1))):
        ux, uy = corner[0] * FW / 2.0, corner[1] * FH / 2.0
        length = math.hypot(ux, uy)
        dx, dy = ux / length, uy / length
        px, py = -dy, dx
        for k, solid in enumerate(pattern):
            d = 25.0 + k * 3.4
            mx, my = 48 + dx * d, 32 + dy * d
            if solid:
                c.fill(line(mx - px * 7, my - py * 7, mx + px * 7, my + py * 7, 2.2), black)
            else:
                c.fill(line(mx - px * 7, my - py * 7, mx - px * 1, my - py * 1, 2.2), black)
                c.fill(line(mx + px * 1, my + py * 1, mx + px * 7, my + py * 7, 2.2), black)


def flag_in(c):
    stripes_h(c, ["ff9933", "ffffff", "138808"])
    navy = hex_color("000080")
    c.fill(ring(48, 32, 8.4, 7.2), navy)
    c.fill(circle(48, 32, 1.6), navy)
    for k in range(24):
        t = math.radians(k * 15)
        c.fill(line(48, 32, 48 + 7.4 * math.cos(t), 32 + 7.4 * math.sin(t), 0.7), navy)


def maple_leaf(cx, cy, s):
    pts = [(0, -1.0), (0.12, -0.72), (0.28, -0.78), (0.22, -0.38), (0.44, -0.56), (0.5, -0.44), (0.72, -0.5),
           (0.62, -0.22), (0.8, -0.12), (0.42, 0.2), (0.48, 0.36), (0.06, 0.3), (0.06, 0.62), (-0.06, 0.62),
           (-0.06, 0.3), (-0.48, 0.36), (-0.42, 0.2), (-0.8, -0.12), (-0.62, -0.22), (-0.72, -0.5), (-0.5, -0.44),
           (-0.44, -0.56), (-0.22, -0.38), (-0.28, -0.78), (-0.12, -0.72)]
    return poly(*[(cx + x * s, cy + y * s) for x, y in pts])


def flag_ca(c):
    stripes_v(c, ["d80621", "ffffff", "d80621"], [1, 2, 1])
    c.fill(maple_leaf(48, 30, 20), hex_color("d80621"))


def flag_au(c):
    c.fill(rect(0, 0, FW, FH), hex_color("012169"))
    union_jack(c, 0, 0, FW / 2.0, FH / 2.0)
    c.fill(star(24, 48, 7.5, 3.4, points=7), WHITE)
    for x, y, r in ((72, 12, 3.4), (60, 30, 3.4), (84, 26, 3.4), (72, 54, 3.6), (78, 36, 1.8)):
        c.fill(star(x, y, r, r * 0.45, points=7 if r > 2 else 5), WHITE)


def flag_mx(c):
    stripes_v(c, ["006847", "ffffff", "ce1126"])
    c.fill(stroke(arc_points(48, 30, 10, 20, 160), 2.2), hex_color("3a7d2c"))
    c.fill(ellipse(48, 29, 6.5, 8), hex_color("8c5a2b"))
    c.fill(poly((42, 26), (36, 22), (44, 23)), hex_color("8c5a2b"))
    c.fill(poly((54, 26), (60, 22), (52, 23)), hex_color("8c5a2b"))
    c.fill(circle(49, 21, 2.8), hex_color("8c5a2b"))


def flag_ar(c):
    stripes_h(c, ["74acdf", "ffffff", "74acdf"])
    c.fill(star(48, 32, 9, 5.5, points=16), hex_color("f6b40e"))
    c.fill(circle(48, 32, 4.6), hex_color("f6b40e"))
    c.fill(circle(48, 32, 4.6), hex_color("85340a", 60))


def flag_tr(c):
    c.fill(rect(0, 0, FW, FH), hex_color("e30a17"))
    c.fill(circle(36, 32, 16), WHITE)
    c.fill(circle(40, 32, 12.8), hex_color("e30a17"))
    c.fill(star(56, 32, 8, 3.2, rotation_deg=180), WHITE)


def flag_id(c):
    stripes_h(c, ["ce1126", "ffffff"])


FLAGS = {"US": flag_us, "GB": flag_gb, "CN": flag_cn, "TW": flag_tw, "JP": flag_jp, "BR": flag_br, "PT": flag_pt,
         "DE": flag_de, "FR": flag_fr, "ES": flag_es, "IT": flag_it, "RU": flag_ru, "KR": flag_kr, "IN": flag_in,
         "CA": flag_ca, "AU": flag_au, "MX": flag_mx, "AR": flag_ar, "TR": flag_tr, "ID": flag_id}


def make_flags(data):
    for code, draw in FLAGS.items():
        c = Canvas(FW, FH)
        draw(c)
        c.save(os.path.join(data, "CountryCodeIcon", code + ".png"))


# ---------------------------------------------------------------------------------------------
# Leaderboard art


def digit_strokes(digit, cx, cy, s):
    """Centre lines of the digits 1 to 3 in a box about s wide and 1.6 s tall."""
    h = s * 0.8
    if digit == 1:
        return [[(cx - s * 0.2, cy - h * 0.6), (cx + s * 0.05, cy - h), (cx + s * 0.05, cy + h)]]
    if digit == 2:
        top = arc_points(cx, cy - h * 0.45, s * 0.42, 200, 380)
        return [top + [(cx - s * 0.42, cy + h), (cx + s * 0.45, cy + h)]]
    return [arc_points(cx, cy - h * 0.47, s * 0.4, 200, 450), arc_points(cx, cy + h * 0.47, s * 0.44, -90, 160)]


def medal(c, rank, metal):
    light, mid, dark = metal
    ribbon = [hex_color("2a5db0"), hex_color("c0392b"), hex_color("2f8f4e")][rank - 1]
    c.fill(poly((30, 0), (56, 0), (74, 52), (54, 58)), mix(ribbon, BLACK, 0.2))
    c.fill(poly((98, 0), (72, 0), (54, 52), (74, 58)), ribbon)
    c.fill(poly((78, 0), (86, 0), (66, 46), (62, 40)), (255, 255, 255, 170))
    cx, cy, r = 64, 82, 40
    c.fill(circle(cx + 2, cy + 3, r), (0, 0, 0, 80))
    c.fill(circle(cx, cy, r), dark)
    c.fill(circle(cx, cy, r * 0.9), diagonal(light, mid, cx - r, cy - r, cx + r * 0.7, cy + r * 0.7))
    c.fill(ring(cx, cy, r * 0.76, r * 0.7), mix(mid, dark, 0.5))
    for pts in digit_strokes(rank, cx + 1.2, cy + 1.6, 26):
        c.fill(stroke(pts, 6.5), mix(dark, BLACK, 0.2))
    for pts in digit_strokes(rank, cx, cy, 26):
        c.fill(stroke(pts, 6.5), mix(light, WHITE, 0.4))
    c.fill(annulus_sector(cx, cy, r * 0.86, r * 0.79, 200, 260), (255, 255, 255, 140))


def banner(c, color, emblem):
    dark = mix(color, BLACK, 0.45)
    darker = mix(color, BLACK, 0.65)
    trim = hex_color("f3c74d")
    c.fill(poly((0, 30), (64, 30), (64, 92), (0, 92), (20, 61)), dark)
    c.fill(poly((512, 30), (448, 30), (448, 92), (512, 92), (492, 61)), dark)
    c.fill(poly((44, 80), (64, 92), (64, 80)), darker)
    c.fill(poly((468, 80), (448, 92), (448, 80)), darker)
    c.fill(rect(44, 6, 424, 76), vertical(mix(color, WHITE, 0.2), mix(color, BLACK, 0.15), 6, 82))
    c.fill(rect(44, 10, 424, 3), trim)
    c.fill(rect(44, 75, 424, 3), trim)
    for cx in (92, 420):
        c.fill(circle(cx, 44, 27), dark)
        c.fill(ring(cx, 44, 27, 24), trim)
        emblem(c, cx, 44)


def emblem_headshot(c, cx, cy):
    c.fill(circle(cx, cy + 3, 10), WHITE)
    c.fill(ellipse(cx, cy + 16, 14, 6), WHITE)
    red = hex_color("e74c3c")
    c.fill(ring(cx, cy, 18, 15.5), red)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.fill(line(cx + dx * 11, cy + dy * 11, cx + dx * 22, cy + dy * 22, 2.6), red)
    c.fill(circle(cx, cy + 1, 2.4), red)


def emblem_kill(c, cx, cy):
    skull = Canvas(c.w, c.h)
    skull.fill(circle(cx, cy - 3, 14), WHITE)
    skull.fill(rrect(cx - 8, cy + 5, 16, 11, 3), WHITE)
    skull.erase(circle(cx - 5.5, cy - 3, 4.2) + circle(cx + 5.5, cy - 3, 4.2))
    skull.erase(poly((cx, cy + 2), (cx + 2.5, cy + 7), (cx - 2.5, cy + 7)))
    skull.erase(line(cx - 3, cy + 11, cx - 3, cy + 16, 1.6) + line(cx + 3, cy + 11, cx + 3, cy + 16, 1.6))
    for sx in (-1, 1):
        c.fill(line(cx - 18 * sx, cy - 18, cx + 18 * sx, cy + 18, 4.0), WHITE)
        c.fill(circle(cx - 19 * sx, cy - 19, 4), WHITE)
        c.fill(circle(cx + 19 * sx, cy + 19, 4), WHITE)
    c.paste(skull)


def make_leaderboard_art(data):
    for rank, metal in ((1, GOLD), (2, SILVER), (3, BRONZE)):
        c = Canvas(128, 128)
        medal(c, rank, metal)
        c.save(os.path.join(data, "LeaderBoard", "Rank", "Rank%d.png" % rank))
    for name, color, emblem in (("HeadShot", hex_color("b8312f"), emblem_headshot),
                                ("Kill", hex_color("2c5d8f"), emblem_kill)):
        c = Canvas(512, 96)
        banner(c, color, emblem)
        c.save(os.path.join(data, "LeaderBoard", "LeaderBoardTitleImg", name + ".png"))
    # The downloading spinner: twelve dots fading round a circle; the screen turns it in steps.
    c = Canvas(96, 96)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        c.fill(circle(48 + 34 * math.cos(a), 48 + 34 * math.sin(a), 4.5 + i * 0.35), (255, 255, 255, 50 + i * 17))
    c.save(os.path.join(data, "LeaderBoard", "Loading.png"))


# ---------------------------------------------------------------------------------------------
# UI sprites


def button(c, base, w, h):
    r = h * 0.3
    c.fill(rrect(0, 3, w, h - 3, r), mix(base, BLACK, 0.5))
    c.fill(rrect(0, 0, w, h - 6, r), mix(base, BLACK, 0.25))
    c.fill(rrect(3, 3, w - 6, h - 12, r - 3), vertical(mix(base, WHITE, 0.25), base, 3, h - 9))
    c.fill(rrect(8, 6, w - 16, (h - 12) * 0.42, r - 6), (255, 255, 255, 55))


def hud_disc(c, cx, cy, r):
    c.fill(circle(cx, cy, r), (0, 0, 0, 90))
    c.fill(ring(cx, cy, r, r - 4), (255, 255, 255, 170))


def crosshair_lines(c, cx, cy, gap, length, width, color):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.fill(line(cx + dx * gap, cy + dy * gap, cx + dx * (gap + length), cy + dy * (gap + length), width), color)


def heart(cx, cy, s):
    pts = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s, cy - y * s))
    return poly(*pts)


def curved_arrow(cx, cy, r, start, end, width):
    pts = arc_points(cx, cy, r, start, end)
    shapes = stroke(pts[:-2], width)
    ex, ey = pts[-1]
    t = math.radians(end)
    tx, ty = -math.sin(t), math.cos(t)
    if end < start:
        tx, ty = -tx, -ty
    nx, ny = math.cos(t), math.sin(t)
    shapes += poly((ex + tx * width * 1.4, ey + ty * width * 1.4), (ex - tx * width * 0.6 + nx * width * 1.3,
                                                                    ey - ty * width * 0.6 + ny * width * 1.3),
                   (ex - tx * width * 0.6 - nx * width * 1.3, ey - ty * width * 0.6 - ny * width * 1.3))
    return shapes


def make_ui(data):
    ui = os.path.join(data, "UI")

    c = Canvas(64, 64)
    c.fill(rrect(0, 0, 64, 64, 14), (18, 26, 36, 220))
    c.fill(rrect_frame(1, 1, 62, 62, 13, 2), (255, 255, 255, 90))
    c.save(os.path.join(ui, "Panel.png"))

    for name, color in (("ButtonBlue", hex_color("2f7fd8")), ("ButtonGreen", hex_color("3aa655"))):
        c = Canvas(256, 96)
        button(c, color, 256, 96)
        c.save(os.path.join(ui, name + ".png"))

    Canvas(8, 8, WHITE).save(os.path.join(ui, "WhiteSquare.png"))

    # A dark disc under the light rings: the stick must read over snow as well as over shade.
    c = Canvas(256, 256)
    c.fill(circle(128, 128, 124), (0, 0, 0, 80))
    c.fill(ring(128, 128, 124, 118), (255, 255, 255, 170))
    c.fill(ring(128, 128, 70, 67), (255, 255, 255, 60))
    for rot in (0, 90, 180, 270):
        c.fill(transform(poly((128, 18), (142, 36), (114, 36)), 1.0, 0, 0, rot, 128, 128), (255, 255, 255, 150))
    c.save(os.path.join(ui, "JoystickBase.png"))

    c = Canvas(128, 128)
    c.fill(circle(64, 66, 58), (0, 0, 0, 70))
    c.fill(circle(64, 64, 58), radial((255, 255, 255, 235), (200, 208, 218, 220), 50, 46, 70))
    c.fill(ring(64, 64, 58, 54), (255, 255, 255, 255))
    c.save(os.path.join(ui, "JoystickKnob.png"))

    c = Canvas(160, 160)
    c.fill(circle(80, 83, 76), (0, 0, 0, 80))
    c.fill(circle(80, 80, 76), hex_color("7a1414"))
    c.fill(circle(80, 80, 71), radial(hex_color("ff6a5a"), hex_color("c0201a"), 62, 56, 90))
    c.fill(ring(80, 80, 40, 35), WHITE)
    crosshair_lines(c, 80, 80, 22, 28, 5, WHITE)
    c.fill(circle(80, 80, 4), WHITE)
    c.save(os.path.join(ui, "FireButton.png"))

    c = Canvas(64, 64)
    crosshair_lines(c, 32, 32, 7, 16, 5, (0, 0, 0, 140))
    c.fill(circle(32, 32, 3.2), (0, 0, 0, 140))
    crosshair_lines(c, 32, 32, 8, 14, 2.4, WHITE)
    c.fill(circle(32, 32, 1.8), WHITE)
    c.save(os.path.join(ui, "Crosshair.png"))

    # The crosshair switch: a round HUD button with a small sight, and the slash shown over it
    # while the crosshair is off.
    c = Canvas(128, 128)
    hud_disc(c, 64, 64, 62)
    c.fill(ring(64, 64, 26, 22), WHITE)
    crosshair_lines(c, 64, 64, 14, 16, 4, WHITE)
    c.fill(circle(64, 64, 3), WHITE)
    c.save(os.path.join(ui, "CrosshairSwitch.png"))
    c = Canvas(128, 128)
    c.fill(line(30, 98, 98, 30, 14), (0, 0, 0, 160))
    c.fill(line(32, 96, 96, 32, 8), hex_color("ff4a3a"))
    c.save(os.path.join(ui, "SwitchOff.png"))

    c = Canvas(512, 512)
    radius = 246.0

    def scope_mask(x, y):
        d = math.hypot(x + 0.5 - 256, y + 0.5 - 256)
        edge = max(0.0, min(1.0, d - radius + 0.5))
        inner = 0.75 * smoothstep(radius - 46, radius, d)
        a = max(edge, inner)
        return (0, 0, 0, int(a * 255 + 0.5)) if a > 0 else None

    c.shade(scope_mask)
    ink = (0, 0, 0, 255)
    c.fill(rect(0, 254.5, 512, 3), (0, 0, 0, 200))
    c.fill(rect(254.5, 0, 3, 512), (0, 0, 0, 200))
    for a, b in ((0, 150), (362, 512)):
        c.fill(rect(a, 251, b - a, 10), ink)
        c.fill(rect(251, a, 10, b - a), ink)
    for k in range(-4, 5):
        if k:
            c.fill(circle(256 + k * 22, 256, 2.6), ink)
            c.fill(circle(256, 256 + k * 22, 2.6), ink)
    c.fill(circle(256, 256, 2.2), hex_color("e02020"))
    c.save(os.path.join(ui, "ScopeOverlay.png"))

    c = Canvas(512, 288)

    def vignette(x, y):
        u = (x + 0.5) / 256.0 - 1.0
        v = (y + 0.5) / 144.0 - 1.0
        d = math.sqrt(u * u * 0.85 + v * v)
        a = smoothstep(0.55, 1.3, d) * 0.85
        return (190, 0, 0, int(a * 255 + 0.5)) if a > 0 else None

    c.shade(vignette)
    c.save(os.path.join(ui, "HurtVignette.png"))

    c = Canvas(256, 32)
    c.fill(rrect(0, 0, 256, 32, 16), (0, 0, 0, 150))
    c.fill(rrect_frame(0, 0, 256, 32, 16, 2), (255, 255, 255, 110))
    c.save(os.path.join(ui, "ProgressBarBg.png"))
    c = Canvas(256, 32)
    c.fill(rrect(3, 3, 250, 26, 13), vertical(hex_color("9cf06a"), hex_color("3a9a2a"), 3, 29))
    c.fill(rrect(9, 5, 238, 8, 4), (255, 255, 255, 80))
    c.save(os.path.join(ui, "ProgressBarFill.png"))

    c = Canvas(64, 64)
    coin(c, 32, 31, 29)
    c.save(os.path.join(ui, "Coin.png"))

    c = Canvas(128, 128)
    hud_disc(c, 64, 64, 62)
    silhouette(c, weapon_grenade(), (24, 22, 80, 84), shadow=False)
    c.save(os.path.join(ui, "GrenadeButton.png"))

    c = Canvas(96, 96)
    hud_disc(c, 48, 48, 46)
    c.fill(rrect(31, 28, 11, 40, 4), WHITE)
    c.fill(rrect(54, 28, 11, 40, 4), WHITE)
    c.save(os.path.join(ui, "Pause.png"))

    c = Canvas(128, 128)
    hud_disc(c, 64, 64, 62)
    c.fill(curved_arrow(64, 64, 36, 200, 330, 7), WHITE)
    c.fill(curved_arrow(64, 64, 36, 20, 150, 7), WHITE)
    silhouette(c, weapon_m4a1(), (34, 48, 60, 32), shadow=False)
    c.save(os.path.join(ui, "WeaponSwitch.png"))

    c = Canvas(128, 128)
    hud_disc(c, 64, 64, 62)
    c.fill(ring(64, 64, 38, 33), WHITE)
    crosshair_lines(c, 64, 64, 10, 30, 3.5, WHITE)
    c.fill(rect(88, 30, 14, 4), WHITE)
    c.fill(rect(93, 25, 4, 14), WHITE)
    c.fill(circle(64, 64, 3), hex_color("ff4a3a"))
    c.save(os.path.join(ui, "Zoom.png"))

    c = Canvas(128, 128)
    c.fill(transform(heart(64, 66, 3.4), 1.0, 2, 3), (0, 0, 0, 80))
    c.fill(heart(64, 66, 3.4), hex_color("8e1020"))
    c.fill(heart(64, 64.5, 3.1), radial(hex_color("ff6b7a"), hex_color("d81f36"), 50, 44, 70))
    c.fill(rect(58, 40, 12, 40), WHITE)
    c.fill(rect(44, 54, 40, 12), WHITE)
    c.fill(ellipse(40, 38, 10, 6, math.radians(-35)), (255, 255, 255, 110))
    c.save(os.path.join(ui, "Heart.png"))

    make_splash(os.path.join(ui, "SplashBackground.png"))
    make_loading(os.path.join(ui, "LoadingBackground.png"))


# ---------------------------------------------------------------------------------------------
# Background scenes (1334 x 750)

SW, SH = 1334, 750


def ridge(fn, step=6, bottom=SH + 2):
    pts = [(x, fn(x)) for x in range(-6, SW + 12, step)]
    return poly(*(pts + [(SW + 6, bottom), (-6, bottom)]))


def row_gradient(stops):
    """stops: [(y, colour), ...] ascending; returns a paint indexed by row."""
    rows = []
    for y in range(SH):
        for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
            if y0 <= y <= y1:
                rows.append(mix(c0, c1, (y - y0) / float(y1 - y0)))
                break
        else:
            rows.append(stops[-1][1] if y > stops[-1][0] else stops[0][1])
    return lambda x, y: rows[y]


def prone_sniper(c, color):
    c.fill(stroke([(190, 566), (250, 560), (318, 556)], 17), color)
    c.fill(stroke([(205, 570), (262, 566)], 15), color)
    c.fill(poly((176, 556), (192, 552), (196, 574), (178, 576)), color)
    c.fill(ellipse(368, 552, 66, 18, math.radians(-4)), color)
    c.fill(circle(448, 540, 14), color)
    c.fill(poly(*arc_points(446, 538, 19, 180, 360)), color)
    c.fill(rect(425, 534, 46, 5), color)
    c.fill(stroke([(420, 552), (462, 560), (492, 542)], 12), color)
    c.fill(stroke([(400, 556), (436, 566), (452, 556)], 10), color)
    c.fill(poly((406, 540), (470, 534), (472, 548), (420, 556), (402, 552)), color)
    c.fill(line(466, 536, 700, 527, 7), color)
    c.fill(rect(690, 523, 16, 8), color)
    c.fill(rect(488, 518, 70, 9), color)
    c.fill(poly((558, 518), (574, 512), (578, 512), (578, 533), (574, 533), (558, 527)), color)
    c.fill(poly((488, 518), (478, 515), (474, 515), (474, 530), (478, 530), (488, 527)), color)
    c.fill(rect(500, 526, 6, 10), color)
    c.fill(rect(540, 526, 6, 10), color)
    c.fill(rect(516, 534, 16, 14), color)
    c.fill(line(640, 531, 628, 574, 4.5), color)
    c.fill(line(642, 531, 654, 574, 4.5), color)


def make_splash(path):
    c = Canvas(SW, SH)
    sky = row_gradient([(0, hex_color("142042")), (260, hex_color("5a3a6e")), (430, hex_color("d8664a")),
                        (560, hex_color("f7c46c")), (SH, hex_color("f7c46c"))])
    c.fill(rect(0, 0, SW, SH), sky)
    rng = random.Random(20240611)
    for _ in range(70):
        x, y = rng.uniform(0, SW), rng.uniform(0, 220)
        c.fill(circle(x, y, rng.uniform(0.6, 1.5)), (255, 255, 255, int(rng.uniform(60, 200) * (1 - y / 260.0))))
    sun = (930, 470)
    c.shade(glow(sun[0], sun[1], 330, (255, 200, 120), 0.55))
    c.fill(circle(sun[0], sun[1], 82), (255, 230, 170, 255))
    for y, x0, x1, alpha in ((300, 120, 620, 70), (340, 760, 1250, 60), (395, 300, 760, 50), (250, 900, 1200, 40)):
        c.fill(ellipse((x0 + x1) / 2.0, y, (x1 - x0) / 2.0, 9), (255, 170, 150, alpha))
        c.fill(ellipse((x0 + x1) / 2.0 + 60, y + 10, (x1 - x0) / 3.0, 6), (255, 190, 160, alpha))
    far = lambda x: 470 - 60 * math.sin(x / 170.0 + 1.2) - 35 * math.sin(x / 67.0) - 18 * math.sin(x / 23.0 + 2)
    mid = lambda x: 540 - 50 * math.sin(x / 120.0 + 0.3) - 22 * math.sin(x / 41.0 + 1) - 8 * math.sin(x / 13.0)
    c.fill(ridge(far), (170, 92, 110, 255))
    c.fill(ridge(far, bottom=SH), vertical((0, 0, 0, 0), (110, 50, 80, 160), 380, 620))
    c.fill(ridge(mid), (96, 44, 72, 255))

    def near(x):
        if x < 780:
            return 568 + ((x - 420) / 360.0) ** 2 * 22
        return 568 + ((780 - 420) / 360.0) ** 2 * 22 + (x - 780) * 0.42 + 6 * math.sin(x / 30.0)
    dark = (30, 14, 28, 255)
    c.fill(ridge(near, step=4), dark)
    prone_sniper(c, dark)
    for x, y, s in ((700, 180, 9), (740, 205, 7), (780, 170, 8), (1120, 120, 6), (1150, 140, 5)):
        c.fill(stroke([(x - s, y - s * 0.5), (x, y), (x + s, y - s * 0.5)], 2.2), (40, 20, 40, 220))
    for x in range(0, SW, 22):
        h = 6 + (x * 7919 % 13)
        base = near(x)
        c.fill(poly((x, base + 2), (x + 3, base - h), (x + 6, base + 2)), dark)
    c.fill(rect(0, 0, SW, SH), vertical((0, 0, 0, 0), (0, 0, 0, 110), 560, SH))
    c.save(path)


def glow(cx, cy, radius, rgb, strength):
    """Soft round light: a shade() function, brightest at the centre."""
    def shade(x, y):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if d >= radius:
            return None
        a = strength * (1 - d / radius) ** 2
        return rgb + (int(a * 255 + 0.5),)
    return shade


def pine(c, x, base, h, color):
    c.fill(rect(x - h * 0.04, base - h * 0.2, h * 0.08, h * 0.22), color)
    for k in range(4):
        w = h * (0.36 - k * 0.07)
        top = base - h * (0.35 + k * 0.2) - h * 0.2
        c.fill(poly((x, top), (x + w, top + h * 0.38), (x - w, top + h * 0.38)), color)


def make_loading(path):
    c = Canvas(SW, SH)
    sky = row_gradient([(0, hex_color("070b1e")), (300, hex_color("1b2d55")), (520, hex_color("3d5f8f")),
                        (SH, hex_color("3d5f8f"))])
    c.fill(rect(0, 0, SW, SH), sky)
    rng = random.Random(1986)
    for _ in range(220):
        x, y = rng.uniform(0, SW), rng.uniform(0, 420)
        c.fill(circle(x, y, rng.uniform(0.5, 1.6)), (255, 255, 255, int(rng.uniform(90, 230) * (1 - y / 480.0))))
    moon = (1080, 140)
    c.shade(glow(moon[0], moon[1], 200, (200, 220, 255), 0.3))
    c.fill(circle(moon[0], moon[1], 52), hex_color("f2efdc"))
    for dx, dy, r in ((-16, -10, 9), (14, 12, 12), (18, -18, 6), (-12, 20, 5)):
        c.fill(circle(moon[0] + dx, moon[1] + dy, r), hex_color("d8d3bc"))
    far = lambda x: 440 - 150 * abs(math.sin(x / 230.0 + 0.3)) ** 1.5 - 30 * math.sin(x / 61.0 + 1.0) \
        - 8 * math.sin(x / 17.0)
    c.fill(ridge(far, step=4), hex_color("34507a"))
    # Snow caps: thickest on the highest peaks, thinning to nothing at the snow line, ragged below.
    snowline = 370.0
    top = [(x, far(x)) for x in range(-6, SW + 12, 3)]
    caps = [(x, y + max(0.0, snowline - y) * 0.7 * (0.7 + 0.3 * math.sin(x / 6.0) * math.sin(x / 17.0)))
            for x, y in top]
    c.fill(poly(*(top + caps[::-1])), hex_color("dfe8f4"))
    c.fill(ridge(far, bottom=SH), vertical((0, 0, 0, 0), (20, 34, 60, 120), 330, 520))
    hills = lambda x: 560 - 40 * math.sin(x / 260.0 + 2.0) - 14 * math.sin(x / 90.0)
    c.fill(ridge(hills), vertical(hex_color("c4d3e6"), hex_color("8ea4c2"), 500, SH))
    tree = hex_color("0f1c30")
    for x in list(range(20, 420, 46)) + list(range(980, 1334, 40)):
        h = 90 + (x * 37 % 50)
        pine(c, x, hills(x) + 10, h, tree)
    tower, base = 700, hills(700) + 6
    wood = hex_color("1a2233")
    lamp = (tower + 24, 304)
    beam = lambda x, y: (255, 250, 220, max(0, int(60 * (1 - math.hypot(x - lamp[0], y - lamp[1]) / 620.0))))
    c.fill(poly(lamp, (tower - 330, 20), (tower - 200, -30)), beam)
    c.fill(line(tower - 40, base, tower - 24, 330, 7), wood)
    c.fill(line(tower + 40, base, tower + 24, 330, 7), wood)
    c.fill(line(tower - 36, base - 40, tower + 28, 350, 4), wood)
    c.fill(line(tower + 36, base - 40, tower - 28, 350, 4), wood)
    c.fill(rect(tower - 44, 300, 88, 36), wood)
    c.fill(rect(tower - 36, 306, 72, 16), hex_color("e0b85a"))
    c.fill(poly((tower - 54, 302), (tower, 270), (tower + 54, 302)), wood)
    c.fill(circle(lamp[0], lamp[1], 7), hex_color("fff4c8"))
    ground = lambda x: 668 - 14 * math.sin(x / 180.0)
    c.fill(ridge(ground), vertical(hex_color("e9f0f8"), hex_color("b6c6da"), 640, SH))
    post = hex_color("2a3346")
    for x in range(30, SW, 70):
        c.fill(rect(x, ground(x) - 52, 7, 56), post)
    for dy in (40, 22):
        c.fill(stroke([(x, ground(x) - dy) for x in range(0, SW + 70, 70)], 2.2), post)
    for _ in range(260):
        x, y = rng.uniform(0, SW), rng.uniform(0, SH)
        c.fill(circle(x, y, rng.uniform(0.8, 2.4)), (255, 255, 255, int(rng.uniform(110, 220))))
    c.save(path)



# ---------------------------------------------------------------------------------------------
# Main menu: the four map cards, the level stars, the selection frame, the lock and the arrow

MW, MH = 320, 180


def map_sky(c, top, bottom, horizon):
    c.fill(rect(0, 0, MW, MH), vertical(top, bottom, 0, horizon))


def map_desert(c):
    map_sky(c, hex_color("f0a35a"), hex_color("fbe0a0"), 120)
    c.fill(circle(250, 52, 24), hex_color("fff1c2"))
    dunes = lambda x: 128 - 14 * math.sin(x / 40.0 + 0.5)
    c.fill(poly(*([(x, dunes(x)) for x in range(-4, MW + 8, 4)] + [(MW + 4, MH), (-4, MH)])), hex_color("d9a55c"))
    wall = hex_color("c98b4a")
    for x, w, h in ((24, 58, 46), (92, 40, 62), (140, 70, 40), (218, 46, 54)):
        c.fill(rect(x, 128 - h, w, h + 4), wall)
        c.fill(rect(x - 3, 128 - h - 5, w + 6, 6), mix(wall, BLACK, 0.2))
        for k in range(w // 18):
            c.fill(rect(x + 7 + k * 18, 128 - h + 12, 7, 10), hex_color("4a2c18"))
    c.fill(circle(111, 60, 13), hex_color("e7c07a"))
    c.fill(rect(0, 150, MW, 30), hex_color("e2b36c"))


def map_harbour(c):
    map_sky(c, hex_color("4f86c6"), hex_color("bcd8ee"), 110)
    c.fill(rect(0, 118, MW, 62), vertical(hex_color("2e6a9a"), hex_color("1b3e63"), 118, MH))
    for k in range(5):
        c.fill(ellipse(40 + k * 62, 140 + (k % 2) * 14, 20, 2), (255, 255, 255, 90))
    c.fill(rect(0, 108, 210, 14), hex_color("5b6470"))
    colours = ("c84b3a", "2f7fd8", "e3a82b", "3aa655", "8a4fb8", "d86a2f")
    for i in range(6):
        x, y = 12 + (i % 3) * 62, 72 - (i // 3) * 30
        c.fill(rect(x, y, 58, 30), hex_color(colours[i]))
        for k in range(6):
            c.fill(rect(x + 4 + k * 9, y + 4, 3, 22), (0, 0, 0, 50))
    crane = hex_color("f2c230")
    c.fill(rect(236, 30, 10, 80), crane)
    c.fill(rect(196, 28, 120, 8), crane)
    c.fill(line(241, 34, 206, 80, 2), hex_color("333a44"))


def map_snow(c):
    map_sky(c, hex_color("9fb8d6"), hex_color("e8f0f8"), 110)
    far = lambda x: 96 - 34 * abs(math.sin(x / 60.0 + 0.4))
    c.fill(poly(*([(x, far(x)) for x in range(-4, MW + 8, 4)] + [(MW + 4, MH), (-4, MH)])), hex_color("c9d8ea"))
    c.fill(rect(0, 126, MW, 54), hex_color("f4f8fc"))
    ice = hex_color("9fd6ec")
    for x in (26, 226):
        c.fill(rect(x, 92, 68, 40), ice)
        c.fill(rect(x, 92, 68, 5), (255, 255, 255, 200))
    hut = hex_color("56606e")
    c.fill(rect(118, 86, 86, 46), hut)
    c.fill(poly((110, 88), (161, 62), (212, 88)), hex_color("eef3f8"))
    c.fill(rect(150, 104, 20, 28), hex_color("2a313b"))
    c.fill(rect(158, 40, 4, 26), hut)
    c.fill(poly((162, 40), (186, 46), (162, 52)), hex_color("c84b3a"))
    rng = random.Random(7)
    for _ in range(60):
        c.fill(circle(rng.uniform(0, MW), rng.uniform(0, MH), rng.uniform(0.8, 2.0)), (255, 255, 255, 220))


def map_forest(c):
    map_sky(c, hex_color("6aa0b8"), hex_color("d5e7d0"), 100)
    c.fill(rect(0, 124, MW, 56), hex_color("4f7a3a"))
    for x in range(-10, MW + 20, 26):
        pine(c, x, 130, 86 + (x * 13 % 30), hex_color("234a2a"))
    tent = hex_color("b58a4e")
    c.fill(poly((110, 150), (160, 100), (210, 150)), tent)
    c.fill(poly((150, 150), (160, 118), (170, 150)), hex_color("3b2a18"))
    c.fill(rect(30, 140, 60, 10), hex_color("7a5230"))
    c.fill(rect(36, 130, 48, 10), hex_color("8d6238"))
    c.fill(circle(250, 150, 8), hex_color("f2a03a"))
    c.fill(circle(250, 146, 4), hex_color("ffe08a"))


def make_menu_art(data):
    ui = os.path.join(data, "UI")
    for n, paint in enumerate((map_desert, map_harbour, map_snow, map_forest), 1):
        c = Canvas(MW, MH)
        paint(c)
        c.fill(rect(0, 0, MW, MH), vertical((0, 0, 0, 0), (0, 0, 0, 120), 110, MH))
        c.mask(rrect(0, 0, MW, MH, 14))
        c.save(os.path.join(ui, "Maps", "Map%d.png" % n))
    for name, colour in (("StarOn", GOLD[1]), ("StarOff", hex_color("5d6670"))):
        c = Canvas(48, 48)
        c.fill(star(24, 25, 22, 10), mix(colour, BLACK, 0.35))
        c.fill(star(24, 24, 19, 8.5), colour)
        c.save(os.path.join(ui, name + ".png"))
    c = Canvas(64, 64)
    c.fill(rrect_frame(0, 0, 64, 64, 14, 6), WHITE)
    c.save(os.path.join(ui, "SelectedFrame.png"))
    with open(os.path.join(ui, "SelectedFrame.meta"), "w") as f:
        f.write('{ "border": [16, 16, 16, 16] }\n')
    c = Canvas(64, 64)
    c.fill(ring(32, 26, 16, 10), hex_color("d7dde4"))
    c.fill(rrect(12, 28, 40, 30, 6), GOLD[1])
    c.fill(circle(32, 40, 5), hex_color("5a3a10"))
    c.fill(rect(30, 40, 4, 10), hex_color("5a3a10"))
    c.save(os.path.join(ui, "Lock.png"))
    c = Canvas(64, 64)
    c.fill(poly((8, 18), (40, 18), (40, 6), (62, 32), (40, 58), (40, 46), (8, 46)), WHITE)
    c.save(os.path.join(ui, "Arrow.png"))

# ---------------------------------------------------------------------------------------------
# Sign-in and prize wheel: collected mark, reward frame, shine, video mark, wheel


def make_reward_art(data):
    ui = os.path.join(data, "UI")
    c = Canvas(96, 96)
    c.fill(circle(48, 50, 44), (0, 0, 0, 80))
    c.fill(circle(48, 47, 42), radial(hex_color("7ee35a"), hex_color("2f9a2a"), 40, 36, 60))
    c.fill(ring(48, 47, 42, 37), (255, 255, 255, 120))
    c.fill(stroke([(27, 49), (42, 63), (70, 33)], 10), WHITE)
    c.save(os.path.join(ui, "CheckMark.png"))

    c = Canvas(128, 128)
    c.fill(rrect_frame(2, 2, 124, 124, 18, 9), hex_color("ffd23a"))
    c.fill(rrect_frame(6, 6, 116, 116, 14, 3), (255, 255, 255, 170))
    c.save(os.path.join(ui, "RewardFrame.png"))

    c = Canvas(256, 256)
    c.shade(glow(128, 128, 128, (255, 220, 120), 0.8))
    for i in range(12):
        a = math.radians(i * 30)
        tip = (128 + 124 * math.cos(a), 128 + 124 * math.sin(a))
        side = math.radians(i * 30 + 90)
        w = 11
        c.fill(poly((128 + w * math.cos(side), 128 + w * math.sin(side)), tip,
                    (128 - w * math.cos(side), 128 - w * math.sin(side))), (255, 236, 150, 120))
    c.fill(star(128, 128, 60, 22, points=4, rotation_deg=-90), (255, 255, 230, 220))
    c.save(os.path.join(ui, "Shine.png"))

    c = Canvas(96, 96)
    c.fill(rrect(8, 24, 60, 48, 10), WHITE)
    c.fill(poly((66, 40), (88, 28), (88, 68), (66, 56)), WHITE)
    c.fill(poly((28, 36), (28, 60), (48, 48)), hex_color("e0482f"))
    c.save(os.path.join(ui, "Video.png"))

    c = Canvas(512, 512)
    colours = [hex_color(x) for x in ("e0482f", "f0a830", "3a9ad8", "5cb85c")]
    c.fill(circle(256, 262, 250), (0, 0, 0, 90))
    c.fill(circle(256, 256, 250), GOLD[2])
    c.fill(circle(256, 256, 238), GOLD[1])
    for i in range(8):
        start = -90 - 22.5 + 45 * i
        c.fill(annulus_sector(256, 256, 226, 70, start, start + 45), colours[i % 4])
        c.fill(annulus_sector(256, 256, 226, 214, start, start + 45), (255, 255, 255, 60))
    for i in range(16):
        a = math.radians(-90 + 22.5 * i)
        c.fill(circle(256 + 232 * math.cos(a), 256 + 232 * math.sin(a), 6), hex_color("fff4c0"))
    c.fill(circle(256, 256, 72), GOLD[2])
    c.save(os.path.join(ui, "Wheel.png"))


# ---------------------------------------------------------------------------------------------
# Rate-us panel: the big star, lit and unlit. The lit one is drawn over the unlit one, so both
# share one outline.


def make_rate_art(data):
    ui = os.path.join(data, "UI")
    size, cx, cy = 128, 64, 67
    lit = Canvas(size, size)
    lit.fill(star(cx, cy + 3, 60, 27), (0, 0, 0, 90))
    lit.fill(star(cx, cy, 58, 26), GOLD[2])
    lit.fill(star(cx, cy, 51, 22.5), vertical(GOLD[0], GOLD[1], cy - 51, cy + 45))
    lit.fill(star(cx, cy - 9, 30, 13), (255, 255, 255, 70))
    lit.save(os.path.join(ui, "RateStarOn.png"))
    unlit = Canvas(size, size)
    unlit.fill(star(cx, cy + 3, 60, 27), (0, 0, 0, 90))
    unlit.fill(star(cx, cy, 58, 26), hex_color("8a949f"))
    unlit.fill(star(cx, cy, 51, 22.5), vertical(hex_color("4a535d"), hex_color("363d45"), cy - 51, cy + 45))
    unlit.save(os.path.join(ui, "RateStarOff.png"))


# ---------------------------------------------------------------------------------------------


def make_gray_sprite(data):
    c = Canvas(256, 96)
    button(c, hex_color("a3a8ae"), 256, 96)
    c.save(os.path.join(data, "GraySprite.png"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data"))
    for step in (make_weapon_icons, make_shop_badges, make_reward_icons, make_head_sprites, make_flags,
                 make_leaderboard_art, make_gray_sprite, make_ui, make_menu_art, make_reward_art,
                 make_rate_art):
        step(data)
    total = sum(os.path.getsize(p) for p in WRITTEN)
    print("make_icons: wrote %d pictures (%d KB) under %s" % (len(WRITTEN), total // 1024, data))


if __name__ == "__main__":
    main()
