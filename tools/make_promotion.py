#!/usr/bin/env python3
"""Writes the promotion content: the makers' other games as the game ships them and as the
embedded back-end service serves them.

    tools/make_promotion.py [data-dir]        (default: data/ next to this script)

Under data/:
  CommmonPromotionLocalJson.txt, HighlyPromotionLocalJson.txt   the built-in lists (title-data format)
  CommonPromotionIcon/, HighlyPromotionIcon/                     their built-in icons
  BlingBling/                                                    the sparkle's frames
  Backend/TitleData/<key>.txt                                    the title data the embedded service starts with
  Backend/Content/<key>                                          its content store: icons that are not built in

Pictures are drawn with the rasteriser of make_icons.py; the output is the same bytes on every run.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_icons import (WHITE, WRITTEN, Canvas, circle, diagonal, hex_color, line, mix, poly,  # noqa: E402
                        radial, rect, rrect, star, transform)

OWN_PACKAGE = "com.longshotgames.sniper"  # the game itself (data/Config/GameSettings.json)

# ---------------------------------------------------------------------------------------------
# Emblems, drawn in a 100 x 100 design space (y down)


def tank():
    return (rrect(14, 58, 72, 18, 9) + rect(24, 44, 50, 16) + rrect(34, 32, 30, 16, 5) +
            line(60, 38, 92, 30, 6))


def plane():
    return (poly((50, 10), (56, 30), (56, 44), (92, 60), (92, 68), (56, 60), (55, 78), (66, 88), (66, 92),
                 (50, 88), (34, 92), (34, 88), (45, 78), (44, 60), (8, 68), (8, 60), (44, 44), (44, 30)))


def ship():
    return (poly((8, 62), (92, 62), (80, 80), (20, 80)) + rect(30, 46, 34, 16) + rect(38, 34, 12, 12) +
            rect(70, 30, 4, 32))


def snowflake():
    shapes = []
    for i in range(3):
        a = math.radians(60 * i)
        dx, dy = 38 * math.cos(a), 38 * math.sin(a)
        shapes += line(50 - dx, 50 - dy, 50 + dx, 50 + dy, 7)
        for sign in (-1, 1):
            bx, by = 50 + sign * dx * 0.6, 50 + sign * dy * 0.6
            for turn in (-45, 45):
                t = a + math.radians(turn) + (math.pi if sign < 0 else 0)
                shapes += line(bx, by, bx + 14 * math.cos(t), by + 14 * math.sin(t), 5)
    return shapes + circle(50, 50, 9)


def crosshair():
    shapes = []
    for x0, y0, x1, y1 in ((50, 8, 50, 34), (50, 66, 50, 92), (8, 50, 34, 50), (66, 50, 92, 50)):
        shapes += line(x0, y0, x1, y1, 6)
    return shapes + circle(50, 50, 6)


def crosshair_ring():
    return circle(50, 50, 34) + [list(reversed(circle(50, 50, 28)[0]))]


def truck():
    return (rrect(8, 40, 56, 30, 4) + poly((64, 48), (82, 48), (92, 60), (92, 70), (64, 70)) +
            circle(24, 74, 9) + circle(50, 74, 9) + circle(80, 74, 9))


def pine():
    return (poly((50, 8), (76, 44), (64, 44), (84, 72), (16, 72), (36, 44), (24, 44)) + rect(45, 72, 10, 18))


# Each game: its display name, package, icon name, colours and emblem.
GAMES = {
    "TankAssault": ("Tank Assault", "com.longshotgames.tankassault", ("3b6d2f", "1d3417"), tank),
    "SkyRaiders": ("Sky Raiders", "com.longshotgames.skyraiders", ("2f7fd0", "123a66"), plane),
    "HarbourChase": ("Harbour Chase", "com.longshotgames.harbourchase", ("1f8f96", "0c3c40"), ship),
    "SnowHunter": ("雪原猎手 Snow Hunter", "com.longshotgames.snowhunter", ("8fb4d8", "3d5d80"), snowflake),
    "Longshot": ("Longshot", OWN_PACKAGE, ("b0413e", "4a1412"), crosshair),
    "DesertConvoy": ("Desert Convoy", "com.longshotgames.desertconvoy", ("d08a2f", "6b3d0c"), truck),
    "ForestRanger": ("Forest Ranger", "com.longshotgames.forestranger", ("4f8a3a", "1f3a18"), pine),
}


def draw_icon(key, size):
    """An opaque app icon (shown without alpha where sprites are made from downloads): a rounded
    diagonal gradient on the darker colour, a soft light, the emblem with its shadow."""
    _, _, (light, dark), emblem = GAMES[key]
    c = Canvas(size, size, hex_color(dark))
    s = size / 100.0
    r = 20 * s
    c.fill(rrect(0, 0, size, size, r), diagonal(hex_color(light), hex_color(dark), 0, 0, size, size))
    c.fill(circle(size * 0.3, size * 0.25, size * 0.55), radial((255, 255, 255, 70), (255, 255, 255, 0),
                                                              size * 0.3, size * 0.25, size * 0.55))
    shapes = emblem()
    if emblem is crosshair:
        shapes = shapes + crosshair_ring()
    c.fill(transform(shapes, s * 0.8, size * 0.1 + 2 * s, size * 0.1 + 3 * s), (0, 0, 0, 90))
    c.fill(transform(shapes, s * 0.8, size * 0.1, size * 0.1), WHITE)
    c.fill(rrect(0, 0, size, size, r) + [list(reversed(rrect(3 * s, 3 * s, size - 6 * s, size - 6 * s, r - 3 * s)[0]))],
           (255, 255, 255, 60))
    return c


def draw_sparkle(frame, frames, size=128):
    """A four-point glint that grows, turns and fades over the frames, with a small twin."""
    c = Canvas(size, size)
    t = frame / float(frames)
    gold = (255, 236, 150, 255)
    for cx, cy, scale, phase in ((0.62, 0.36, 1.0, 0.0), (0.3, 0.7, 0.5, 0.5)):
        g = math.sin(math.pi * ((t + phase) % 1.0)) ** 0.8
        outer, inner = size * 0.34 * scale * (0.35 + 0.65 * g), size * 0.05 * scale
        x, y = size * cx, size * cy
        c.fill(circle(x, y, outer * 0.45), radial((255, 255, 230, int(160 * g)), (255, 255, 230, 0), x, y, outer * 0.45))
        c.fill(star(x, y, outer, inner, 4, 45 * t), mix(gold, WHITE, 0.4 * g))
    return c


# ---------------------------------------------------------------------------------------------
# Lists


def common_entry(key):
    name, package, _, _ = GAMES[key]
    return {"GameName": name, "GameTextureName": key + ".png", "GamePackageId": package}


def highly_entry(key, weight):
    name, package, _, _ = GAMES[key]
    return {"GameName": name, "GameTextureName": key + "Big.png", "GamePackageId": package, "DisplayWeight": weight}


# Built into the game: every icon is built in too. The game's own entry is kept (never offered).
BUILT_IN_COMMON = ["TankAssault", "SkyRaiders", "HarbourChase", "SnowHunter", "Longshot"]
BUILT_IN_HIGHLY = [("TankAssault", 5), ("SkyRaiders", 3), ("HarbourChase", 2)]
# What the embedded service serves: two more common games and one more highly game, whose icons
# only its content store holds (the game downloads and caches them); a weight given as text.
SERVED_COMMON = ["TankAssault", "DesertConvoy", "SkyRaiders", "HarbourChase", "ForestRanger", "SnowHunter", "Longshot"]
SERVED_HIGHLY = [("DesertConvoy", 4), ("TankAssault", 5), ("SkyRaiders", "3"), ("HarbourChase", 2)]
COMMON_SIZE, HIGHLY_SIZE = 192, 360


def write_text(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(value, ensure_ascii=False, indent=2) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data"))
    backend = os.path.join(data, "Backend")

    write_text(os.path.join(data, "CommmonPromotionLocalJson.txt"),
               {"AdContent": [common_entry(k) for k in BUILT_IN_COMMON]})
    write_text(os.path.join(data, "HighlyPromotionLocalJson.txt"),
               {"ShowInterval": 3, "IsStartRecommented": 0,
                "AdContent": [highly_entry(k, w) for k, w in BUILT_IN_HIGHLY]})
    write_text(os.path.join(backend, "TitleData", "CommonPromotionMessages.txt"),
               {"AdContent": [common_entry(k) for k in SERVED_COMMON]})
    write_text(os.path.join(backend, "TitleData", "HighlyPromotionMessages.txt"),
               {"ShowInterval": "3", "IsStartRecommented": 0,
                "AdContent": [highly_entry(k, w) for k, w in SERVED_HIGHLY]})

    for key in BUILT_IN_COMMON:
        draw_icon(key, COMMON_SIZE).save(os.path.join(data, "CommonPromotionIcon", key + ".png"))
    for key, _ in BUILT_IN_HIGHLY:
        draw_icon(key, HIGHLY_SIZE).save(os.path.join(data, "HighlyPromotionIcon", key + "Big.png"))
    for key in sorted(set(SERVED_COMMON) - set(BUILT_IN_COMMON)):
        draw_icon(key, COMMON_SIZE).save(os.path.join(backend, "Content", key + ".png"))
    for key in sorted({k for k, _ in SERVED_HIGHLY} - {k for k, _ in BUILT_IN_HIGHLY}):
        draw_icon(key, HIGHLY_SIZE).save(os.path.join(backend, "Content", key + "Big.png"))
    frames = 6
    for i in range(frames):
        draw_sparkle(i, frames).save(os.path.join(data, "BlingBling", "Bling%02d.png" % i))

    total = sum(os.path.getsize(p) for p in WRITTEN)
    print("make_promotion: wrote %d pictures (%d KB) and 4 lists under %s" % (len(WRITTEN), total // 1024, data))


if __name__ == "__main__":
    main()
