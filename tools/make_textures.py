#!/usr/bin/env python3
"""Draws the tileable surface textures of the maps' shapes.

    tools/make_textures.py [data-dir]        (default: data/ next to this script)

Writes data/Textures/Surfaces/<Name>.png, 128 x 128 RGB, one for each surface a map's shapes
name in their renderer's "texture" (tools/make_maps.py picks them): Sand, Stucco, Brick,
WoodPlanks, Corrugated, Paint, Concrete, Snow, Ice, Bark, Leaves, Ground. Each is a detail
picture around middle grey: the desktop renderer multiplies a shape's own colour by twice the
texture, so every channel is scaled to a mean of 128 and the maps keep their palette. All of them
wrap at the edges (the noise lattice repeats with the picture), so they tile without seams; the
renderer lays one tile over 2 m of world.

Standard library only; a seeded random generator, so the output is the same bytes on every run.
"""

import math
import os
import random
import struct
import sys
import zlib

SIZE = 128
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def write_png(path, size, rgb):
    """An 8-bit RGB PNG with each row's cheaper of the None and Sub filters."""
    stride = size * 3
    raw = bytearray()
    for y in range(size):
        row = rgb[y * stride:(y + 1) * stride]
        sub = bytes((row[i] - (row[i - 3] if i >= 3 else 0)) & 0xFF for i in range(stride))
        cost = lambda data: sum(v if v < 128 else 256 - v for v in data)  # noqa: E731
        kind, data = (1, sub) if cost(sub) < cost(row) else (0, row)
        raw.append(kind)
        raw += data

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


class Noise:
    """Value noise on a lattice that repeats every `period` cells, so it tiles over the picture."""

    def __init__(self, rng, period):
        self.period = period
        self.values = [rng.random() for _ in range(period * period)]

    def at(self, u, v):
        """Smoothly interpolated noise in [0, 1] at picture coordinates u, v in [0, 1)."""
        p = self.period
        x, y = u * p, v * p
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        x0, y0 = x0 % p, y0 % p
        x1, y1 = (x0 + 1) % p, (y0 + 1) % p
        v00, v10 = self.values[y0 * p + x0], self.values[y0 * p + x1]
        v01, v11 = self.values[y1 * p + x0], self.values[y1 * p + x1]
        top = v00 + (v10 - v00) * fx
        bottom = v01 + (v11 - v01) * fx
        return top + (bottom - top) * fy


class Fractal:
    """Octaves of value noise, each twice as fine and half as strong; result in about [0, 1]."""

    def __init__(self, rng, base, octaves):
        self.layers = [Noise(rng, base << i) for i in range(octaves)]

    def at(self, u, v):
        total, weight, w = 0.0, 0.0, 1.0
        for layer in self.layers:
            total += layer.at(u, v) * w
            weight += w
            w *= 0.5
        return total / weight


def picture(shade):
    """Evaluates shade(u, v, x, y) -> (r, g, b) floats over the picture."""
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            out.append(shade((x + 0.5) / SIZE, (y + 0.5) / SIZE, x, y))
    return out


def normalise(pixels, contrast=1.0):
    """Scales each channel to a mean of 128 and its spread by `contrast`, clamped to bytes."""
    out = bytearray()
    means = [sum(p[c] for p in pixels) / len(pixels) for c in range(3)]
    for p in pixels:
        for c in range(3):
            value = 128 + (p[c] / means[c] - 1) * 128 * contrast if means[c] > 0 else 128
            out.append(max(0, min(255, int(round(value)))))
    return out


def grey(v):
    return (v, v, v)


# --- the surfaces (every one tiles: only the lattice noise and whole repeats of the picture)


def sand(rng):
    dunes, grain = Fractal(rng, 4, 3), Fractal(rng, 32, 2)
    return picture(lambda u, v, x, y: grey(0.8 + 0.25 * dunes.at(u, v) + 0.3 * grain.at(u, v) +
                                           0.1 * rng.random())), 1.2


def stucco(rng):
    blotch, grain = Fractal(rng, 4, 4), Fractal(rng, 32, 2)

    def shade(u, v, x, y):
        b = blotch.at(u, v)
        g = grain.at(u, v)
        return (0.8 + 0.35 * b + 0.25 * g, 0.8 + 0.33 * b + 0.25 * g, 0.8 + 0.3 * b + 0.25 * g)
    return picture(shade), 1.0


def brick(rng):
    # 4 courses of 2 bricks on a tile (a brick 1 m x 0.25 m over 2 m), every other course offset.
    tone = [0.85 + 0.3 * rng.random() for _ in range(8)]
    grain = Fractal(rng, 16, 3)

    def shade(u, v, x, y):
        row = int(v * 8)
        shifted = (u + (0.25 if row % 2 else 0)) % 1.0
        col = int(shifted * 2)
        fu, fv = (shifted * 2) % 1.0, (v * 8) % 1.0
        g = grain.at(u, v)
        if fu < 0.03 or fv < 0.1:  # mortar
            return grey(1.25 + 0.2 * g)
        t = tone[(row * 2 + col) % 8] * (0.8 + 0.3 * g)
        return (t, t * 0.94, t * 0.9)
    return picture(shade), 0.7


def wood_planks(rng):
    # Planks 0.25 m wide along u; the grain runs along them, each plank its own tone and ends.
    tone = [0.8 + 0.35 * rng.random() for _ in range(8)]
    ends = [rng.random() for _ in range(8)]
    grain = Noise(rng, 8)
    fine = Fractal(rng, 32, 2)

    def shade(u, v, x, y):
        plank = int(v * 8)
        fv = (v * 8) % 1.0
        if fv < 0.06:
            return grey(0.3)
        if abs(((u - ends[plank]) % 1.0)) < 0.006:
            return grey(0.35)
        lines = 0.5 + 0.5 * math.sin((v * 64 + 3 * grain.at(u, v * 0.125 + plank / 8)) * math.pi * 2)
        t = tone[plank] * (0.8 + 0.2 * lines + 0.2 * fine.at(u, v))
        return (t, t * 0.93, t * 0.85)
    return picture(shade), 0.75


def corrugated(rng):
    # Ridges every 0.125 m across u (16 on a tile), with rust streaks running down.
    rust, grain = Fractal(rng, 8, 3), Fractal(rng, 32, 2)

    def shade(u, v, x, y):
        ridge = 0.5 + 0.5 * math.cos(u * 16 * math.pi * 2)
        r = max(0.0, rust.at(u * 0.5 + 0.5 * math.floor(u * 16) / 16, v) - 0.55) * 2
        t = 0.75 + 0.45 * ridge + 0.15 * grain.at(u, v)
        return (t * (1 - 0.15 * r) + 0.25 * r, t * (1 - 0.3 * r) + 0.1 * r, t * (1 - 0.45 * r))
    return picture(shade), 0.6


def paint(rng):
    # Painted steel: faint blotches, scratches and a panel seam across the middle.
    blotch, grain = Fractal(rng, 4, 4), Fractal(rng, 32, 2)
    scratches = [(rng.random(), rng.random(), rng.uniform(-0.3, 0.3), rng.uniform(0.05, 0.2)) for _ in range(24)]

    def shade(u, v, x, y):
        t = 0.9 + 0.15 * blotch.at(u, v) + 0.08 * grain.at(u, v)
        if abs(v - 0.5) < 0.008:
            t *= 0.6
        for sx, sy, slope, length in scratches:
            du = (u - sx + 0.5) % 1.0 - 0.5
            if abs(du) < length and abs(((v - sy - slope * du) + 0.5) % 1.0 - 0.5) < 0.004:
                t *= 1.3
        return grey(t)
    return picture(shade), 0.6


def concrete(rng):
    blotch, grain = Fractal(rng, 4, 4), Fractal(rng, 64, 1)

    def shade(u, v, x, y):
        t = 0.75 + 0.35 * blotch.at(u, v) + 0.25 * grain.at(u, v) + 0.08 * rng.random()
        if (u % 0.5) < 0.006 or (v % 1.0) < 0.006:  # joints of the slabs, a metre apart
            t *= 0.7
        if rng.random() < 0.004:
            t *= 0.6  # pores
        return grey(t)
    return picture(shade), 0.6


def snow(rng):
    drift, sparkle = Fractal(rng, 4, 4), Fractal(rng, 32, 2)

    def shade(u, v, x, y):
        d = drift.at(u, v)
        t = 0.8 + 0.45 * d + 0.2 * sparkle.at(u, v) + (0.3 if rng.random() < 0.01 else 0)
        return (t * 0.98, t * 0.99, t * 1.03)
    return picture(shade), 1.1


def ice(rng):
    cloud, cracks = Fractal(rng, 4, 4), Noise(rng, 8)

    def shade(u, v, x, y):
        c = cloud.at(u, v)
        k = abs(cracks.at(u, v) - 0.5)
        t = 0.8 + 0.4 * c + (0.35 if k < 0.012 else 0)
        return (t * 0.95, t, t * 1.05)
    return picture(shade), 0.6


def bark(rng):
    # Furrows running up (along v), broken by noise.
    furrow, grain = Fractal(rng, 8, 3), Fractal(rng, 32, 2)

    def shade(u, v, x, y):
        f = 0.5 + 0.5 * math.sin((u * 12 + 0.6 * furrow.at(u, v)) * math.pi * 2)
        t = 0.55 + 0.6 * f * f + 0.25 * grain.at(u, v)
        return (t, t * 0.92, t * 0.82)
    return picture(shade), 0.8


def leaves(rng):
    # Overlapping leaf blobs of varied shade over a dark canopy.
    blobs = [(rng.random(), rng.random(), rng.uniform(0.02, 0.05), rng.uniform(0.8, 1.3)) for _ in range(220)]
    grain = Fractal(rng, 16, 2)

    def shade(u, v, x, y):
        t = 0.45
        for bx, by, r, light in blobs:
            du = (u - bx + 0.5) % 1.0 - 0.5
            dv = (v - by + 0.5) % 1.0 - 0.5
            if du * du + dv * dv < r * r:
                t = light * (1.0 - 0.4 * math.sqrt(du * du + dv * dv) / r)
        t *= 0.8 + 0.3 * grain.at(u, v)
        return (t * 0.95, t, t * 0.9)
    return picture(shade), 0.7


def ground(rng):
    # Earth with patches of grass and leaf litter, and small stones.
    patch, grain = Fractal(rng, 4, 4), Fractal(rng, 32, 2)

    def shade(u, v, x, y):
        p = patch.at(u, v)
        g = grain.at(u, v)
        t = 0.7 + 0.35 * p + 0.3 * g + 0.1 * rng.random()
        if rng.random() < 0.006:
            t *= 1.4
        return (t * (1.05 - 0.15 * p), t * (0.95 + 0.15 * p), t * 0.9)
    return picture(shade), 0.6


SURFACES = {
    "Sand": sand, "Stucco": stucco, "Brick": brick, "WoodPlanks": wood_planks, "Corrugated": corrugated,
    "Paint": paint, "Concrete": concrete, "Snow": snow, "Ice": ice, "Bark": bark, "Leaves": leaves,
    "Ground": ground,
}


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")
    out = os.path.join(data, "Textures", "Surfaces")
    os.makedirs(out, exist_ok=True)
    for seed, (name, make) in enumerate(SURFACES.items()):
        pixels, contrast = make(random.Random(1000 + seed))
        write_png(os.path.join(out, name + ".png"), SIZE, normalise(pixels, contrast))
        print("wrote", os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
