#!/usr/bin/env python3
"""Generates the mission maps and the mission templates.

    tools/make_maps.py            writes data/Scenes/Scene1..4.json, MissionTest.json and the
                                  templates under data/Game/ (barrel, soldiers, bullets, impact
                                  effects, tracer, pick-ups, thrown grenade, charge, player,
                                  mission window root),
                                  then checks every layout

Scene1 is a desert town, Scene2 a harbour of iron containers, Scene3 a snow base behind ice walls,
Scene4 a forest camp of timber; MissionTest is a small flat arena for quick tests. Each map holds
its ground, cover, sun, a sky camera, the object pool, and the markers the mission reads: "Spawn"
(where soldiers appear), "PlayerPosition" (where the player may start), "C4Point" (where charges
are planted) and barrels (instances of "Game/Barrel/Barrel").

Surface tags name what a bullet strikes: "Wood", "Iron", "IceWall"; anything untagged counts as
ground. The world is left-handed, Y up, +Z forward, in metres; rotations are [pitch, yaw, roll]
in degrees. Every mission scene gets the same four objects: the mission manager "GameManager",
the player (from "Game/Player/Player": the kit's first-person character, which alone brings the
names "Player", "LookPad", "WalkController" and "Attack" and the camera tagged "MainCamera"), the charge manager "C4Manage"
and the window root (from "Game/UI/UIGame"). Only templates use the soldiers' and the player's layers (10, 11, 25, 30).

Randomness is seeded per map, so the output is the same on every run. After writing, each map is
checked: markers on walkable ground and out of solids, spawn points reachable and far enough from
the player positions, views from the player positions long enough for the scope.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import preview_map as geo  # noqa: E402  (shared scene geometry)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "data")

BARREL_TEMPLATE = "Game/Barrel/Barrel"
BARREL_HEIGHT = 0.9
RESERVED_NAMES = {"Player", "LookPad", "WalkController", "Attack"}
RESERVED_LAYERS = {10, 11, 25, 30}
WATER_LAYER = 4

# Placement rules the checks hold every map to.
PLAYER_ABOVE_SURFACE = 1.0  # a player position sits this far above the floor it stands on
EYE_ABOVE_POSITION = 0.6  # eye height over a player position (1.6 m over the floor)
MIN_SPAWN_DISTANCE = 25.0  # from every player position
MAX_SPAWN_DISTANCE = 100.0  # to the nearest player position: the reach of a bullet
MAX_C4_DISTANCE = 6.0  # each player position has a plant point this close
AGENT_RADIUS = 0.4
AGENT_HEIGHT = 1.8
AGENT_CLIMB = 0.4

# --- numbers and JSON


def clean(v):
    """Rounds floats to millimetres and writes whole numbers without a fraction."""
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return int(v)
        return v
    if isinstance(v, (list, tuple)):
        return [clean(x) for x in v]
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    return v


HEAD_KEYS = ["template", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides"]


def compact(v):
    return json.dumps(v, separators=(", ", ": "), ensure_ascii=False)


def write_object(o, indent):
    """One object: its own keys on one line, then one line per component, then its children."""
    unknown = set(o) - set(HEAD_KEYS) - {"components", "children"}
    assert not unknown, (o.get("name"), unknown)
    head = {k: o[k] for k in HEAD_KEYS if k in o}
    comps, kids = o.get("components"), o.get("children")
    if not comps and not kids:
        return indent + compact(head)
    parts = []
    if comps:
        body = ",\n".join(indent + "    " + compact(c) for c in comps)
        parts.append(indent + '  "components": [\n' + body + "\n" + indent + "  ]")
    if kids:
        body = ",\n".join(write_object(k, indent + "    ") for k in kids)
        parts.append(indent + '  "children": [\n' + body + "\n" + indent + "  ]")
    return indent + "{" + compact(head)[1:-1] + ",\n" + ",\n".join(parts) + "\n" + indent + "}"


def scene_text(objects):
    body = ",\n".join(write_object(clean(o), "    ") for o in objects)
    return '{\n  "objects": [\n' + body + "\n  ]\n}\n"


# --- objects


def renderer(color, mesh="Box"):
    return {"type": "MeshRenderer", "mesh": mesh, "color": color}


def box_collider(size=(1, 1, 1)):
    return {"type": "BoxCollider", "size": list(size)}


def placement(o, position, yaw=0.0, pitch=0.0, roll=0.0, scale=None):
    o["position"] = list(position)
    if yaw or pitch or roll:
        o["rotation"] = [pitch, yaw, roll]
    if scale is not None:
        o["scale"] = list(scale)
    return o


def shape(name, center, size, color, tag=None, yaw=0.0, roll=0.0, mesh="Box", solid=True, layer=None):
    """A drawn shape of the given world size (before rotation) centred at `center`; solid ones
    carry a static box collider that matches the shape's bounds."""
    unit = geo.MESH_SIZE[mesh]
    scale = [size[i] / unit[i] if unit[i] else 1 for i in range(3)]
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    placement(o, center, yaw=yaw, roll=roll, scale=scale)
    o["components"] = [renderer(color, mesh)]
    if solid:
        o["components"].append(box_collider(unit))
    return o


def group(name, position=(0, 0, 0), yaw=0.0, children=None):
    o = {"name": name}
    if any(position):
        o["position"] = list(position)
    if yaw:
        o["rotation"] = [0, yaw, 0]
    o["children"] = children if children is not None else []
    return o


def marker(name, tag, position, yaw=0.0):
    return placement({"name": name, "tag": tag}, position, yaw=yaw)


def barrel(name, x, z, surface=0.0, yaw=0.0):
    o = {"template": BARREL_TEMPLATE, "name": name}
    return placement(o, (x, surface + BARREL_HEIGHT / 2, z), yaw=yaw)


def barrel_body():
    return {
        "name": "Barrel",
        "tag": "Barrel",
        # A 0.6 m drum, 0.9 m tall: the cylinder mesh is 1 x 2 x 1, so the object is scaled.
        "scale": [0.6, BARREL_HEIGHT / 2, 0.6],
        "components": [
            renderer("#B3261E", "Cylinder"),
            {"type": "BoxCollider", "center": [0, 0, 0], "size": [1, 2, 1]},
            {"type": "Rigidbody", "mass": 20, "isKinematic": False, "useGravity": True},
            # Shots wear it down; the last one lights the fuse.
            {"type": "BombHealth", "maxHealth": 4},
            {"type": "BombExplosion", "Radius": 15, "FXPrefabs": [EXPLOSION_FX]},
        ],
        "children": [
            # Drawn only: the hazard bands round the drum.
            placement({"name": "BandTop", "components": [renderer("#E0B12E", "Cylinder")]}, (0, 0.55, 0),
                      scale=(1.03, 0.08, 1.03)),
            placement({"name": "BandBottom", "components": [renderer("#E0B12E", "Cylinder")]}, (0, -0.55, 0),
                      scale=(1.03, 0.08, 1.03)),
        ],
    }


def template_text(body):
    return write_object(clean(body), "") + "\n"


class Footprint:
    """The ground rectangle of something placed, grown to its bounds when turned."""

    def __init__(self, cx, cz, sx, sz, yaw, top):
        a = math.radians(yaw)
        c, s = abs(math.cos(a)), abs(math.sin(a))
        self.hx = (sx * c + sz * s) / 2
        self.hz = (sx * s + sz * c) / 2
        self.cx, self.cz, self.top = cx, cz, top

    def near(self, x, z, margin):
        return abs(x - self.cx) <= self.hx + margin and abs(z - self.cz) <= self.hz + margin

    def overlaps(self, other, margin):
        return (abs(self.cx - other.cx) < self.hx + other.hx + margin
                and abs(self.cz - other.cz) < self.hz + other.hz + margin)


class Map:
    """One map being built: its objects, what takes up ground, and its markers."""

    def __init__(self, name, seed, half_x, half_z, ground_color, sky, long_views=True):
        self.name = name
        self.rng = random.Random(seed)
        self.half_x, self.half_z = half_x, half_z
        self.sky = sky
        self.long_views = long_views  # the map is big enough to hold views of 50 m and more
        self.ground_color = ground_color
        self.roots = []
        self.groups = {}
        self.ambience = []  # the clips of the map's ambient sound, played now and then
        self.taken = []  # Footprints of everything solid on the ground
        self.keep_clear = []  # Footprints of lanes that scattered cover stays out of
        self.counters = {}
        self.players = []  # (position, yaw)
        self.spawns = []
        self.c4 = []
        self.barrels = []

    # naming and grouping

    def unique(self, base):
        n = self.counters.get(base, 0) + 1
        self.counters[base] = n
        return f"{base}{n}"

    def into(self, group_name):
        if group_name not in self.groups:
            g = group(group_name)
            self.groups[group_name] = g
            self.roots.append(g)
        return self.groups[group_name]["children"]

    # ground rules

    def occupy(self, cx, cz, sx, sz, yaw=0.0, top=1.0):
        self.taken.append(Footprint(cx, cz, sx, sz, yaw, top))

    def clear(self, x0, z0, x1, z1):
        """A lane scattered cover keeps out of."""
        self.keep_clear.append(Footprint((x0 + x1) / 2, (z0 + z1) / 2, abs(x1 - x0), abs(z1 - z0), 0, 0))

    def free(self, cx, cz, sx, sz, yaw=0.0, margin=0.6, lanes=True):
        f = Footprint(cx, cz, sx, sz, yaw, 0)
        if abs(cx) + f.hx > self.half_x - 1.5 or abs(cz) + f.hz > self.half_z - 1.5:
            return False
        if any(f.overlaps(t, margin) for t in self.taken):
            return False
        if lanes and any(f.overlaps(k, 0) for k in self.keep_clear):
            return False
        markers = [p for p, _ in self.players] + self.spawns + self.c4 + [(b[0], 0, b[1]) for b in self.barrels]
        return not any(f.near(p[0], p[2], 1.6) for p in markers)

    def scatter(self, count, area, size, make, tries=60, margin=0.6):
        """Places up to `count` things of footprint `size` at free random spots of `area`
        (x0, z0, x1, z1); make(x, z, yaw) adds one."""
        placed = 0
        for _ in range(count):
            for _ in range(tries):
                x = self.rng.uniform(area[0], area[2])
                z = self.rng.uniform(area[1], area[3])
                yaw = self.rng.choice((0, 90, self.rng.uniform(-25, 25)))
                if self.free(x, z, size[0], size[1], yaw, margin):
                    make(x, z, yaw)
                    placed += 1
                    break
        return placed

    # pieces

    def solid(self, group_name, base, center, size, color, tag=None, yaw=0.0, roll=0.0, mesh="Box", track=True):
        o = shape(self.unique(base), center, size, color, tag, yaw, roll, mesh)
        self.into(group_name).append(o)
        if track and center[1] - size[1] / 2 < AGENT_HEIGHT:
            self.occupy(center[0], center[2], size[0], size[2], yaw, center[1] + size[1] / 2)
        return o

    def ground(self, center=None, size=None):
        cx, cz = center if center else (0, 0)
        sx, sz = size if size else (self.half_x * 2, self.half_z * 2)
        o = shape("Ground", (cx, -0.5, cz), (sx, 1, sz), self.ground_color)
        self.roots.append(o)
        return o

    def perimeter(self, height, thickness, color, tag=None, sides="NSEW", base="Wall"):
        hx, hz = self.half_x, self.half_z
        walls = {
            "N": ((0, height / 2, hz - thickness / 2), (hx * 2, height, thickness)),
            "S": ((0, height / 2, -hz + thickness / 2), (hx * 2, height, thickness)),
            "E": ((hx - thickness / 2, height / 2, 0), (thickness, height, hz * 2 - 2 * thickness)),
            "W": ((-hx + thickness / 2, height / 2, 0), (thickness, height, hz * 2 - 2 * thickness)),
        }
        for side in sides:
            c, s = walls[side]
            self.solid("Boundary", base, c, s, color, tag)

    def building(self, group_name, base, x, z, w, d, h, color, tag=None, yaw=0.0, parapet=None,
                 roof_color=None, door_color="#4A3526", door_side=-1, windows=None):
        """A block building: solid walls with a drawn roof edge, door and windows; `parapet`
        (height, thickness, colour, tag) rings the flat roof with a low wall to stand behind."""
        name = self.unique(base)
        kids = [shape("Walls", (0, h / 2, 0), (w, h, d), color, tag)]
        if parapet:
            ph, pt, pc, ptag = parapet
            kids += [
                shape("ParapetNorth", (0, h + ph / 2, d / 2 - pt / 2), (w, ph, pt), pc, ptag),
                shape("ParapetSouth", (0, h + ph / 2, -d / 2 + pt / 2), (w, ph, pt), pc, ptag),
                shape("ParapetEast", (w / 2 - pt / 2, h + ph / 2, 0), (pt, ph, d - 2 * pt), pc, ptag),
                shape("ParapetWest", (-w / 2 + pt / 2, h + ph / 2, 0), (pt, ph, d - 2 * pt), pc, ptag),
            ]
        elif roof_color:
            kids.append(shape("RoofEdge", (0, h + 0.1, 0), (w + 0.3, 0.2, d + 0.3), roof_color, solid=False))
        if door_color:
            kids.append(shape("Door", (0, 1.05, door_side * (d / 2 + 0.03)), (1.2, 2.1, 0.08), door_color,
                              solid=False))
        if windows:
            for i, wx in enumerate((-w / 4, w / 4)):
                for side in (-1, 1):
                    kids.append(shape(f"Window{i * 2 + (side + 1) // 2 + 1}",
                                      (wx, min(h - 0.8, 2.0), side * (d / 2 + 0.03)), (0.9, 0.8, 0.08),
                                      windows, solid=False))
        self.into(group_name).append(group(name, (x, 0, z), yaw, kids))
        self.occupy(x, z, w, d, yaw, h)
        return name

    # markers

    def player_position(self, x, surface, z, yaw, c4_offset):
        """A start spot for the player on a floor at height `surface`, with a plant point on the
        same floor `c4_offset` (dx, dz) away."""
        p = (x, surface + PLAYER_ABOVE_SURFACE, z)
        self.players.append((p, yaw))
        self.into("PlayerPositions").append(marker(self.unique("PlayerPosition"), "PlayerPosition", p, yaw))
        c = (x + c4_offset[0], surface, z + c4_offset[1])
        self.c4.append(c)
        self.into("C4Points").append(marker(self.unique("C4Point"), "C4Point", c))

    def spawn(self, x, z, surface=0.0):
        # Turned toward the player's side for whoever reads the map; soldiers keep their own
        # template's rotation when they appear.
        p = (x, surface, z)
        self.spawns.append(p)
        self.into("SpawnPoints").append(marker(self.unique("Spawn"), "Spawn", p, 180))

    def add_barrel(self, x, z, surface=0.0):
        self.barrels.append((x, z, surface))
        self.into("Barrels").append(barrel(self.unique("Barrel"), x, z, surface, self.rng.uniform(0, 360)))

    # the whole scene

    def scene(self, light):
        """Light, sky camera and pool first, then ground and everything else, then the mission's
        manager, player, charge manager and window root."""
        color, intensity, ambient, pitch, yaw = light
        p, pyaw = self.players[0]
        head = [
            placement({"name": "Directional Light", "components": [
                {"type": "Light", "color": color, "intensity": intensity, "ambientColor": ambient,
                 **AIR.get(self.name, {})}]},
                (0, 30, 0), pitch=pitch, yaw=yaw),
            # Clears the screen to the map's sky (the light's gradient where the map has one, else
            # its sky colour); the player's camera draws over it.
            placement({"name": "Sky Camera", "components": [
                {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 600, "depth": -1,
                 "cullingMask": 0, "clearFlags": "Skybox" if self.name in AIR else "SolidColor",
                 "backgroundColor": self.sky}]},
                (p[0], p[1] + EYE_ABOVE_POSITION, p[2]), yaw=pyaw),
            {"name": "Spawn Pool", "components": [{"type": "SpawnPool"}]},
        ]
        if self.ambience:
            head.append({"name": "Ambience", "components": [
                *sound_source(),
                {"type": "EnvironmentSoundEffect", "_effectSoundClipList": ["Sounds/" + c for c in self.ambience],
                 "minTime": 5, "maxTime": 15}]})
        return {"objects": head + self.roots + mission_objects(self.players[0])}


# --- the maps

DESERT = {
    "sand": "#D6BC86",
    "adobe": ["#C99D6B", "#BE8C5C", "#D3AC7C", "#B7835A", "#CDA477"],
    "roof": "#A77B52",
    "wall": "#B58A5E",
    "crate": "#8A6A3F",
    "rust": "#7A4A32",
    "stone": "#9C8E7C",
    "cloth": ["#A8322D", "#2F6A8E", "#D6A23A", "#5E7D3A"],
}


def desert_town():
    m = Map("Scene1", 101, 60, 65, DESERT["sand"], "#E9C89C")
    m.ground()
    m.perimeter(4.5, 1.2, DESERT["wall"], base="TownWall")

    # Streets: main street north-south, two side streets, two cross streets, the plaza in front
    # of the south houses, and the market square.
    streets = [(-6, -41, 6, 64), (-34, -41, -28, 64), (28, -41, 34, 64), (-59, -2, 59, 4), (-59, 30, 59, 36),
               (-59, -41, 59, -29), (-16, 8, 16, 25)]

    # The three houses the player starts on, each with a parapet round its roof.
    parapet = (1.0, 0.4, "#B88A5C", None)
    m.building("Town", "TowerHouse", -24, -51, 7, 7, 8, "#C3955F", parapet=parapet)
    m.player_position(-24, 8, -50, 12, (-2.2, -2.2))
    m.building("Town", "Caravanserai", 0, -55, 14, 8, 6, "#CFA673", parapet=parapet)
    m.player_position(0, 6, -53.5, 0, (4.5, -2.0))
    m.building("Town", "WaterTower", 25, -49, 6, 6, 9, "#BA8A5B", parapet=parapet)
    m.player_position(25, 9, -48.5, -14, (1.8, -1.8))

    def houses(x0, z0, x1, z1, along_x, tall_chance=0.2):
        """Fills a block with houses in one or two rows, alleys between them."""
        rng = m.rng
        span_a = (x1 - x0) if along_x else (z1 - z0)
        depth = (z1 - z0) if along_x else (x1 - x0)
        rows = 2 if depth > 17 else 1
        row_depth = (depth - 3 * (rows - 1)) / rows
        for r in range(rows):
            a = 0.0
            while a < span_a - 4:
                length = min(rng.uniform(6, 11), span_a - a)
                if span_a - a - length < 5:
                    length = span_a - a
                dd = row_depth - rng.uniform(0, 1.5)
                h = rng.choice((3.2, 3.6, 4.0, 4.4)) if rng.random() > tall_chance else rng.uniform(6.0, 7.0)
                ca = a + length / 2
                cb = r * (row_depth + 3) + row_depth / 2
                cx, cz = (x0 + ca, z0 + cb) if along_x else (x0 + cb, z0 + ca)
                w, d = (length - 0.2, dd) if along_x else (dd, length - 0.2)
                door = (-1 if r == 0 else 1) if along_x else 0
                m.building("Town", "House", cx, cz, w, d, h, rng.choice(DESERT["adobe"]),
                           roof_color=DESERT["roof"], door_side=door or -1, windows="#3B2A1E")
                a += length + rng.uniform(2.2, 3.2)

    # Blocks between the streets.
    houses(-58.6, -27.5, -34.5, -2.5, False)
    houses(-27.5, -27.5, -6.5, -2.5, True)
    houses(6.5, -27.5, 27.5, -2.5, True)
    houses(34.5, -27.5, 58.6, -2.5, False)
    houses(-58.6, 4.5, -34.5, 29.5, False)
    houses(-27.5, 4.5, -16.5, 29.5, False, 0.35)
    houses(16.5, 4.5, 27.5, 29.5, False, 0.35)
    houses(34.5, 4.5, 58.6, 29.5, False)
    houses(-58.6, 36.5, -34.5, 63.6, True)
    houses(-27.5, 36.5, -6.5, 63.6, True, 0.4)
    houses(6.5, 36.5, 27.5, 63.6, True, 0.4)
    houses(34.5, 36.5, 58.6, 63.6, True)
    houses(-58.6, -63.6, -31, -42.5, True, 0)
    houses(32, -63.6, 58.6, -42.5, True, 0)
    houses(-17.5, -63.6, -8.5, -47.5, True, 0)
    houses(9, -63.6, 19.5, -47.5, True, 0)
    # Spawn points and barrels claim their ground before the cover is scattered.
    for x, z in ((0, 44), (-31, 33), (31, 33), (-10, 18), (12, 14), (-45, 1), (45, 1), (0, -14)):
        m.spawn(x, z)
    for x, z in ((3.5, 1.5), (-12.5, 21.5), (14, 9.5), (-31, 18), (31, -13)):
        m.add_barrel(x, z)

    # The market: a well, stalls with awnings, crates.
    m.solid("Market", "Well", (0, 0.45, 16.5), (2.6, 0.9, 2.6), DESERT["stone"], mesh="Cylinder")
    for i, (x, z) in enumerate(((-11, 11), (-10, 23), (10, 22), (10, 11.5), (-4, 23), (5, 9))):
        yaw = 0 if i % 2 else 90
        if not m.free(x, z, 2.8, 2.0, yaw, 0.5, lanes=False):
            continue
        m.solid("Market", "Stall", (x, 0.45, z), (2.4, 0.9, 1.1), DESERT["crate"], "Wood", yaw=yaw)
        awning = shape(m.unique("Awning"), (x, 2.3, z), (2.8, 0.08, 2.0), m.rng.choice(DESERT["cloth"]),
                       yaw=yaw, solid=False)
        m.into("Market").append(awning)

    def crate_stack(x, z, yaw):
        n = m.rng.choice((1, 1, 2, 3))
        for k in range(n):
            s = 1.2 if k == 0 else 1.0
            dx = m.rng.uniform(-0.1, 0.1) if k else 0
            m.solid("Cover", "Crate", (x + dx, k * 1.1 + s / 2, z), (s, s, s), DESERT["crate"], "Wood",
                    yaw=yaw + (m.rng.uniform(-12, 12) if k else 0), track=(k == 0))

    def wreck(x, z, yaw):
        name = m.unique("CarWreck")
        kids = [shape("Body", (0, 0.65, 0), (1.9, 1.0, 4.3), DESERT["rust"], "Iron"),
                shape("Cabin", (0, 1.45, -0.3), (1.7, 0.6, 2.0), "#6A3E2B", "Iron")]
        m.into("Cover").append(group(name, (x, 0, z), yaw, kids))
        m.occupy(x, z, 1.9, 4.3, yaw, 1.75)

    # Cover in the streets: crates off each street's middle and out of the crossings, so the
    # long views down the streets stay open.
    for street, n in zip(streets, (6, 5, 5, 6, 6, 7, 8)):
        x0, z0, x1, z1 = street
        m.keep_clear = []
        for other in streets:
            if other != street:
                m.clear(*other)
        if x1 - x0 < z1 - z0:
            m.clear((x0 + x1) / 2 - 1.5, z0, (x0 + x1) / 2 + 1.5, z1)
        else:
            m.clear(x0, (z0 + z1) / 2 - 1.5, x1, (z0 + z1) / 2 + 1.5)
        m.scatter(n, street, (1.3, 1.3), crate_stack, margin=0.8)
    m.keep_clear = []
    for x, z, yaw in ((-3.8, 27, 8), (31.2, 52, -4), (-44, 33, 84), (46, -0.6, 95), (-31.4, -18, 3)):
        if m.free(x, z, 1.9, 4.3, yaw, 0.3, lanes=False):
            wreck(x, z, yaw)
    m.ambience = ["Ambient_Wind"]
    return m, ("#FFC98A", 1.15, "#8C735C", 18, 58)


HARBOUR = {
    "concrete": "#8C8F90",
    "containers": ["#8E3B2A", "#2D5B8A", "#3F6B45", "#C7662B", "#7D8489", "#C9CCC8", "#B8942F", "#5B3F6E"],
    "crane": "#D1A32B",
    "steel": "#5E656B",
    "hull": "#38444E",
    "water": "#2E4D5B",
    "pallet": "#9A7A4E",
}

CONTAINER = (2.44, 2.6, 12.2)  # width, height, length


def harbour():
    m = Map("Scene2", 202, 65, 60, HARBOUR["concrete"], "#A3A9AF")
    quay = -46.0
    # The quay and yard are one slab; west of the quay edge lie the water and the sea bed under it.
    land = 65 - quay
    m.roots.append(shape("Ground", ((65 + quay) / 2, -3, 0), (land, 6, 120), m.ground_color))
    m.roots.append(shape("SeaBed", ((quay - 65) / 2, -6.5, 0), (65 + quay, 1, 120), "#3E4A45"))
    m.roots.append(shape("Water", ((quay - 65) / 2, -1.5, 0), (65 + quay, 0, 120), HARBOUR["water"], mesh="Plane",
                         solid=False, layer=WATER_LAYER))
    m.perimeter(3.0, 0.3, "#6F767B", "Iron", sides="NSE", base="Fence")
    m.solid("Boundary", "QuayRail", (quay + 0.15, 0.55, 0), (0.2, 1.1, 119.4), HARBOUR["crane"], "Iron")
    for z in range(-55, 60, 10):
        m.solid("Quay", "Bollard", (quay + 0.9, 0.35, z), (0.5, 0.7, 0.5), "#2B2F33", "Iron", mesh="Cylinder")

    # A freighter moored along the quay.
    ship = [shape("Hull", (0, -0.5, 0), (12, 9, 62), HARBOUR["hull"], "Iron"),
            shape("Deckhouse", (0, 7, 22), (10, 6, 9), "#D8D8D2", "Iron"),
            shape("Funnel", (0, 11.5, 26), (3, 3, 3), "#9B2F25", "Iron")]
    for i, z in enumerate((-20, -6, 8)):
        ship.append(shape(f"DeckContainer{i + 1}", (0, 5.3, z), (CONTAINER[0] * 4, CONTAINER[1], CONTAINER[2]),
                          HARBOUR["containers"][i], "Iron"))
    m.into("Ship").append(group("Freighter", (-57.5, 0, -4), 0, ship))

    # Two gantry cranes straddling the quay apron, their booms over the water.
    for cz in (-22, 24):
        name = m.unique("GantryCrane")
        kids = []
        for i, (lx, lz) in enumerate(((-43, -5), (-43, 5), (-31, -5), (-31, 5))):
            kids.append(shape(f"Leg{i + 1}", (lx, 12, lz), (1.0, 24, 1.0), HARBOUR["crane"], "Iron"))
        for i, lz in enumerate((-5, 5)):
            kids.append(shape(f"Boom{i + 1}", (-44, 24.75, lz), (38, 1.5, 1.2), HARBOUR["crane"], "Iron"))
        kids.append(shape("CrossBeam", (-37, 23.5, 0), (13, 1, 11), HARBOUR["crane"], "Iron"))
        kids.append(shape("Cabin", (-50, 22.2, 0), (3, 2.5, 3), "#E4E0D0", "Iron"))
        kids.append(shape("Spreader", (-52, 15, 0), (2.6, 0.4, 12.4), HARBOUR["steel"], "Iron"))
        m.into("Cranes").append(group(name, (0, 0, cz), 0, kids))
        for lx in (-43, -31):
            for lz in (-5, 5):
                m.occupy(lx, cz + lz, 1, 1, 0, 24)

    for lane in ((-24, -23.8, 58, -17.8), (-24, -5.6, 58, 0.4), (-24, 12.6, 58, 18.6), (-24, 30.8, 58, 36.8),
                 (-14, -40, -8, 52), (2, -40, 8, 52), (18, -40, 24, 52), (34, -40, 40, 52)):
        m.clear(*lane)

    # Player spots: a stack of containers, the harbour office roof, another stack.
    def container(x, tier, z, color, yaw=0.0, group_name="Yard"):
        return m.solid(group_name, "Container", (x, tier * CONTAINER[1] + CONTAINER[1] / 2, z),
                       (CONTAINER[0], CONTAINER[1] - 0.02, CONTAINER[2]), color, "Iron", yaw=yaw, track=(tier == 0))

    # The stacks stand at the south ends of two lanes and the office at a third, so each looks
    # up its lane.
    for sx, yaw in ((-11, 6), (37, -4)):
        for tier in range(3):
            for k in (-0.5, 0.5):
                container(sx + k * (CONTAINER[0] + 0.04), tier, -48, m.rng.choice(HARBOUR["containers"]),
                          group_name="Stacks")
        top = 3 * CONTAINER[1]
        m.solid("Stacks", "Sandbags", (sx, top + 0.4, -42.4), (4.9, 0.8, 0.6), "#8C8064")
        for side in (-1, 1):
            m.solid("Stacks", "Rail", (sx + side * 2.42, top + 0.5, -48), (0.08, 1.0, 12.2), HARBOUR["crane"], "Iron")
        m.solid("Stacks", "Rail", (sx, top + 0.5, -54.06), (4.9, 1.0, 0.08), HARBOUR["crane"], "Iron")
        # Off the seam between the two containers of each tier.
        m.player_position(sx - 0.8, top, -44.2, yaw, (1.6, -5))
    m.building("Buildings", "HarbourOffice", 5, -51, 14, 10, 7.5, "#B9B7AE", parapet=(1.0, 0.3, "#A2A097", None),
               windows="#2E3C48")
    m.player_position(5, 7.5, -48.5, 0, (4.0, -2.5))

    for x, z in ((5, -2.6), (21, 15.6), (-11, 33.8), (37, 33.8), (-36, 8), (37, -2.6), (-11, -18.5), (5, 45)):
        m.spawn(x, z)
    for x, z in ((13.5, -3.2), (-11.5, 16.2), (37.5, 14.8), (-29, -11), (22, -21.5)):
        m.add_barrel(x, z)

    # The yard: blocks of four stacks, one to three containers high, some slots empty; the row
    # nearest the player's spots stays low, so the view runs over it into the yard.
    xs = (-24, -8, 8, 24, 40)
    zs = (-36, -17.8, 0.4, 18.6, 36.8)
    for bx in xs:
        for bz in zs:
            if (bx, bz) == (8, 0.4):
                continue  # the open bay with the forklift
            for slot in range(4):
                x = bx + CONTAINER[0] / 2 + slot * (CONTAINER[0] + 0.08)
                weights = (2, 5, 2, 0) if bz == zs[0] else (1, 3.5, 3.5, 2)
                height = m.rng.choices((0, 1, 2, 3), weights)[0]
                z = bz + CONTAINER[2] / 2
                for tier in range(height):
                    container(x, tier, z + m.rng.uniform(-0.3, 0.3), m.rng.choice(HARBOUR["containers"]),
                              m.rng.uniform(-1.5, 1.5))
    # The open bay: a forklift among pallets.
    m.into("Vehicles").append(group("Forklift", (12, 0, 5), 30, [
        shape("Body", (0, 0.8, 0), (1.3, 1.2, 2.4), "#D8A62A", "Iron"),
        shape("Mast", (0, 1.6, 1.4), (1.1, 3.0, 0.2), HARBOUR["steel"], "Iron")]))
    m.occupy(12, 5, 1.4, 3.0, 30, 3)

    def pallet(x, z, yaw):
        n = m.rng.choice((1, 2, 2, 3))
        for k in range(n):
            m.solid("Cover", "Pallet", (x, k * 1.0 + 0.5, z), (1.2, 1.0, 1.2), HARBOUR["pallet"], "Wood",
                    yaw=yaw, track=(k == 0))

    m.scatter(7, (8.5, 1, 17.5, 12), (1.3, 1.3), pallet)
    # The apron between the quay and the yard: trucks and pallets.
    for i, (x, z, yaw) in enumerate(((-36, -34, 0), (-28, -4, 5), (-37, 38, -3))):
        m.into("Vehicles").append(group(m.unique("Truck"), (x, 0, z), yaw, [
            shape("Cab", (0, 1.5, 5.2), (2.5, 3.0, 2.2), HARBOUR["containers"][(i + 1) % 8], "Iron"),
            shape("Trailer", (0, 0.7, -1.0), (2.5, 0.4, 10), HARBOUR["steel"], "Iron"),
            shape("Load", (0, 2.2, -1.0), (CONTAINER[0], CONTAINER[1], CONTAINER[2] * 0.8),
                  m.rng.choice(HARBOUR["containers"]), "Iron")]))
        m.occupy(x, z, 2.5, 12.5, yaw, 3.5)
    m.scatter(9, (-45, -45, -25, 50), (1.3, 1.3), pallet)
    m.scatter(6, (-24, -40, 58, 52), (1.3, 1.3), pallet)
    # The shed along the north fence.
    m.building("Buildings", "Warehouse", 16, 55.3, 64, 8, 9, "#7F878C", "Iron", roof_color="#5F676C",
               door_color="#3C4247", door_side=-1)
    m.ambience = ["Ambient_Harbour", "Ambient_Wind"]
    return m, ("#C9CED4", 0.75, "#8D939A", 62, 30)


SNOW = {
    "snow": "#EEF2F5",
    "ice": "#BFDDEA",
    "concrete": "#9AA2A6",
    "steel": "#5B6166",
    "hut": "#7B8A92",
    "plank": "#7A5A3A",
    "drift": "#F6F8FA",
}


def snow_base():
    m = Map("Scene3", 303, 60, 60, SNOW["snow"], "#C9D6E3")
    m.ground()
    m.perimeter(4.0, 1.5, SNOW["ice"], "IceWall", base="IceWall")

    # Player spots: a bunker roof, a watchtower, a ridge of ice.
    # The command bunker: two storeys of concrete, ice blocks along its roof's edge.
    m.building("Bunkers", "CommandBunker", -25, -47, 10, 8, 4.6, SNOW["concrete"], door_color="#3A3F43",
               door_side=-1)
    for i, dx in enumerate((-3.0, 0.0, 3.0)):
        m.solid("Bunkers", "IceBlock", (-25 + dx, 5.05, -43.4), (2.8, 0.9, 0.8), SNOW["ice"], "IceWall")
    m.player_position(-25, 4.6, -45.5, 14, (-3.0, -2.5))

    tower = [shape(f"Leg{i + 1}", (lx, 3, lz), (0.4, 6, 0.4), SNOW["steel"], "Iron")
             for i, (lx, lz) in enumerate(((-2.2, -2.2), (-2.2, 2.2), (2.2, -2.2), (2.2, 2.2)))]
    tower.append(shape("Platform", (0, 6.1, 0), (5, 0.3, 5), SNOW["plank"], "Wood"))
    tower += [shape("RailNorth", (0, 6.75, 2.45), (5, 1.0, 0.1), SNOW["plank"], "Wood"),
              shape("RailSouth", (0, 6.75, -2.45), (5, 1.0, 0.1), SNOW["plank"], "Wood"),
              shape("RailEast", (2.45, 6.75, 0), (0.1, 1.0, 4.8), SNOW["plank"], "Wood"),
              shape("RailWest", (-2.45, 6.75, 0), (0.1, 1.0, 4.8), SNOW["plank"], "Wood"),
              shape("Roof", (0, 9.0, 0), (5.4, 0.2, 5.4), SNOW["steel"], "Iron")]
    m.into("Towers").append(group("Watchtower", (0, 0, -50), 0, tower))
    for lx, lz in ((-2.2, -2.2), (-2.2, 2.2), (2.2, -2.2), (2.2, 2.2)):
        m.occupy(lx, -50 + lz, 0.4, 0.4, 0, 6)
    m.player_position(0, 6.25, -49.5, 0, (1.5, -1.5))

    m.building("IceWalls", "IceRidge", 27, -45, 8, 6, 4.5, SNOW["ice"], "IceWall",
               parapet=(0.9, 0.6, SNOW["ice"], "IceWall"), door_color=None)
    m.player_position(27, 4.5, -45, -14, (2.4, -1.6))

    # Lanes down the middle and the diagonals stay open for the scope.
    for lane in ((-3, -40, 3, 58), (-40, -10, 40, -6), (-26, -40, -22, 40), (24, -40, 28, 40)):
        m.clear(*lane)
    for x, z in ((-30, 30), (0, 20), (30, 32), (-45, 5), (45, 8), (-12, 46), (15, 48), (0, -12)):
        m.spawn(x, z)
    for x, z in ((-8, 21), (22, 25), (-38, 16), (10, -4), (38, 41)):
        m.add_barrel(x, z)

    # The north compound: bunkers, barracks, fuel tanks, a radar mast.
    for x, z, yaw in ((-40, 42, 0), (34, 20, 90), (-18, 18, 0)):
        name = m.building("Bunkers", "Bunker", x, z, 9, 7, 3.0, SNOW["concrete"], yaw=yaw, door_color="#3A3F43",
                          door_side=1)
        m.into("Bunkers")[-1]["children"].append(
            shape("Embrasure", (0, 2.0, -3.53), (5, 0.35, 0.08), "#1E2225", solid=False))
        del name
    for x, z in ((-4, 36), (12, 36), (-22, 52)):
        m.building("Barracks", "Barracks", x, z, 12, 6, 3.4, SNOW["hut"], roof_color="#5C6A72", door_side=-1,
                   windows="#30404A")
    for i, (x, z) in enumerate(((44, 48), (49, 44), (44, 40))):
        m.solid("Depot", "FuelTank", (x, 1.6, z), (3.2, 3.2, 3.2), "#8C9498", "Iron", mesh="Cylinder")
    m.solid("Depot", "RadarMast", (26, 7.5, 50), (1.2, 15, 1.2), SNOW["steel"], "Iron")
    m.into("Depot").append(shape("RadarDish", (26, 15.5, 50), (4, 2.5, 0.4), "#D9DEE2", "Iron", yaw=20))
    m.into("Vehicles").append(group("Snowcat", (8, 0, 24), 70, [
        shape("Body", (0, 1.1, 0), (2.4, 1.4, 4.6), "#C0392B", "Iron"),
        shape("Cab", (0, 2.3, -0.6), (2.2, 1.0, 2.2), "#A93226", "Iron"),
        shape("Tracks", (0, 0.35, 0), (2.8, 0.7, 4.8), "#2C2F31", "Iron")]))
    m.occupy(8, 24, 2.8, 4.8, 70, 2.8)

    # The compound's own low wall of ice, open at its three gates; a sniper on the south spots
    # sees over it.
    for x0, x1 in ((-58.5, -27), (-21, -4), (4, 23), (29, 58.5)):
        m.solid("IceWalls", "CompoundWall", ((x0 + x1) / 2, 1.25, 12.5), (x1 - x0, 2.5, 1.2), SNOW["ice"], "IceWall")
    for x in (-27, -21, -4, 4, 23, 29):
        m.solid("IceWalls", "GatePost", (x, 1.75, 12.5), (1.6, 3.5, 1.6), "#A9CFE0", "IceWall")

    # Ice walls in staggered lines across the field, each segment turned a little.
    def ice_wall(x, z, yaw):
        m.solid("IceWalls", "IceWall", (x, 1.5, z), (8, 3, 1), SNOW["ice"], "IceWall", yaw=yaw)

    for row_z, xs in ((-28, (-42, -12, 14, 42)), (-16, (-50, -34, 36, 50)), (-1, (-34, -14, 16, 36)),
                      (30, (-48, 10, 40))):
        for x in xs:
            x += m.rng.uniform(-2, 2)
            z = row_z + m.rng.uniform(-2, 2)
            yaw = m.rng.uniform(-35, 35)
            if m.free(x, z, 8, 1, yaw, 1.0):
                ice_wall(x, z, yaw)

    def drift(x, z, yaw):
        h = m.rng.uniform(0.8, 1.3)
        m.solid("Drifts", "SnowDrift", (x, h / 2, z), (m.rng.uniform(2.5, 4.5), h, m.rng.uniform(1.5, 2.5)),
                SNOW["drift"], yaw=yaw)

    m.scatter(22, (-56, -38, 56, 56), (4.6, 2.6), drift, margin=1.0)

    def crates(x, z, yaw):
        n = m.rng.choice((1, 2))
        for k in range(n):
            m.solid("Cover", "SupplyCrate", (x, k * 1.0 + 0.5, z), (1.4, 1.0, 1.0), "#5F6B4E", "Wood",
                    yaw=yaw, track=(k == 0))

    m.scatter(10, (-56, -30, 56, 56), (1.5, 1.5), crates)
    m.ambience = ["Ambient_Wind"]
    return m, ("#DCE8FF", 1.0, "#8EA3BE", 32, -35)


FOREST = {
    "ground": "#4F5A30",
    "bark": ["#5A4128", "#4E3823", "#634A30"],
    "leaves": ["#2F5A26", "#3B6B2C", "#294E22", "#46773A"],
    "log": "#7A5634",
    "cabin": ["#7B5836", "#6E4D2F", "#86623E"],
    "roof": "#4A3A2A",
    "rock": "#77776E",
    "canvas": "#6E7A4A",
}


def forest_camp():
    m = Map("Scene4", 404, 60, 60, FOREST["ground"], "#A9C0A2")
    m.ground()
    m.perimeter(3.5, 1.0, FOREST["log"], "Wood", base="Palisade")

    def tower(name, x, z):
        kids = [shape(f"Leg{i + 1}", (lx, 3.5, lz), (0.5, 7, 0.5), FOREST["log"], "Wood")
                for i, (lx, lz) in enumerate(((-2, -2), (-2, 2), (2, -2), (2, 2)))]
        kids += [shape("Platform", (0, 7.1, 0), (5, 0.3, 5), FOREST["log"], "Wood"),
                 shape("RailNorth", (0, 7.75, 2.45), (5, 1.0, 0.15), FOREST["log"], "Wood"),
                 shape("RailSouth", (0, 7.75, -2.45), (5, 1.0, 0.15), FOREST["log"], "Wood"),
                 shape("RailEast", (2.45, 7.75, 0), (0.15, 1.0, 4.7), FOREST["log"], "Wood"),
                 shape("RailWest", (-2.45, 7.75, 0), (0.15, 1.0, 4.7), FOREST["log"], "Wood"),
                 shape("Roof", (0, 10, 0), (5.6, 0.25, 5.6), FOREST["roof"], "Wood")]
        m.into("Towers").append(group(name, (x, 0, z), 0, kids))
        for lx, lz in ((-2, -2), (-2, 2), (2, -2), (2, 2)):
            m.occupy(x + lx, z + lz, 0.5, 0.5, 0, 7)

    tower("WestTower", -26, -46)
    m.player_position(-26, 7.25, -45.5, 20, (-1.5, -1.5))
    tower("EastTower", 26, -45)
    m.player_position(26, 7.25, -44.5, -20, (1.5, -1.5))
    m.solid("Rocks", "Rock", (0, 2, -52), (10, 4, 8), FOREST["rock"])
    m.solid("Rocks", "Rock", (-4.5, 1.2, -47), (4, 2.4, 3), "#6C6C64", yaw=15)
    m.solid("Rocks", "Rock", (4.8, 0.9, -56), (3.5, 1.8, 3), "#6C6C64", yaw=-20)
    m.solid("Rocks", "LogBarrier", (0, 4.35, -48.4), (6, 0.7, 0.7), FOREST["log"], "Wood", roll=90,
            mesh="Cylinder")
    m.player_position(0, 4, -50.5, 0, (3.0, -2.0))

    for x, z in ((-30, 25), (0, 38), (30, 28), (-42, 0), (42, 2), (-12, 5), (14, 12), (0, -18)):
        m.spawn(x, z)
    for x, z in ((-6, 0), (20, 20), (-22, 30.5), (8, 31.5), (35, -10)):
        m.add_barrel(x, z)

    # The camp: cabins round a fire, a long hall, a saw shed, log piles and tents.
    for x, z, yaw, w, d in ((-20, 14, 90, 8, 6), (20, 4, -90, 8, 6), (-8, 44, 0, 16, 8), (24, 40, 180, 8, 6),
                            (-36, 38, 90, 8, 6)):
        m.building("Camp", "Cabin", x, z, w, d, 3.2, m.rng.choice(FOREST["cabin"]), "Wood",
                   yaw=yaw, roof_color=FOREST["roof"], door_color="#3A2818", door_side=-1, windows="#2A2A20")
    m.solid("Camp", "FireRing", (2, 0.2, 18), (2.4, 0.4, 2.4), "#55534E", mesh="Cylinder")
    m.into("Camp").append(shape("Embers", (2, 0.45, 18), (1.2, 0.1, 1.2), "#E2662A", mesh="Cylinder", solid=False))
    m.into("Camp")[-1]["components"][0]["emissive"] = True
    shed = [shape(f"Post{i + 1}", (px, 1.75, pz), (0.35, 3.5, 0.35), FOREST["log"], "Wood")
            for i, (px, pz) in enumerate(((-5, -3), (-5, 3), (5, -3), (5, 3)))]
    shed += [shape("Roof", (0, 3.6, 0), (11, 0.25, 7), FOREST["roof"], "Wood"),
             shape("SawBench", (0, 0.5, 0), (6, 1.0, 1.2), FOREST["log"], "Wood")]
    m.into("Camp").append(group("SawShed", (38, 0, 24), 0, shed))
    m.occupy(38, 24, 11, 7, 0, 3.6)

    def log_pile(x, z, yaw):
        name = m.unique("LogPile")
        logs = []
        layers = m.rng.choice((2, 3))
        n = 0
        for level in range(layers):
            for k in range(4 - level):
                n += 1
                lz = (k - (3 - level) / 2) * 0.52
                logs.append(shape(f"Log{n}", (0, 0.26 + level * 0.45, lz), (0.5, 5, 0.5), FOREST["log"], "Wood",
                                  roll=90, mesh="Cylinder"))
        m.into("LogPiles").append(group(name, (x, 0, z), yaw, logs))
        m.occupy(x, z, 5, 2.2, yaw, 1.4)

    for lane in ((-3, -44, 3, 56), (-28, -40, -24, 40), (24, -40, 28, 40), (-40, -8, 40, -4)):
        m.clear(*lane)
    m.scatter(9, (-45, -30, 45, 50), (5.2, 2.4), log_pile, margin=1.2)

    def tent(x, z, yaw):
        m.solid("Camp", "Tent", (x, 0.8, z), (2.2, 1.6, 3.0), FOREST["canvas"], yaw=yaw)

    m.scatter(5, (-25, 20, 25, 35), (2.4, 3.2), tent, margin=1.0)

    def crates(x, z, yaw):
        m.solid("Cover", "Crate", (x, 0.55, z), (1.1, 1.1, 1.1), "#8A6A3F", "Wood", yaw=yaw)

    m.scatter(8, (-40, -30, 40, 50), (1.2, 1.2), crates)

    # Trees: tall trunks in a belt round the camp and in clumps, kept out of the lanes and the
    # views from the player's spots.
    trunks = []

    def tree(x, z, yaw):
        for tx, tz in trunks:
            if math.hypot(tx - x, tz - z) < 4.5:
                return
        trunks.append((x, z))
        h = m.rng.uniform(14, 20)
        w = m.rng.uniform(0.6, 1.0)
        name = m.unique("Tree")
        kids = [shape("Trunk", (0, h / 2, 0), (w, h, w), m.rng.choice(FOREST["bark"]), "Wood")]
        for k in range(3):
            s = m.rng.uniform(3.5, 6.0)
            kids.append(shape(f"Leaves{k + 1}", (m.rng.uniform(-1.2, 1.2), h - 1.5 - k * 2.2 + m.rng.uniform(-0.5, 0.5),
                                                 m.rng.uniform(-1.2, 1.2)),
                              (s, m.rng.uniform(2.0, 3.0), s * m.rng.uniform(0.7, 1.2)),
                              m.rng.choice(FOREST["leaves"]), yaw=m.rng.uniform(0, 90), solid=False))
        m.into("Trees").append(group(name, (x, 0, z), yaw, kids))
        m.occupy(x, z, w, w, yaw, h)

    # Views from each player spot to the camp centre and to the spawn points stay free of trunks.
    views = [(p, s) for p, _ in m.players for s in m.spawns]

    def in_view(x, z):
        for p, s in views:
            ax, az, bx, bz = p[0], p[2], s[0], s[2]
            dx, dz = bx - ax, bz - az
            t = max(0, min(1, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
            if math.hypot(ax + dx * t - x, az + dz * t - z) < 2.2:
                return True
        return False

    def maybe_tree(x, z, yaw):
        if not in_view(x, z):
            tree(x, z, yaw)

    m.scatter(120, (-55, -55, 55, 55), (1.0, 1.0), maybe_tree, tries=20, margin=1.5)

    # Sun through the leaves: patches of brighter floor, drawn only.
    for _ in range(28):
        x, z = m.rng.uniform(-55, 55), m.rng.uniform(-55, 55)
        m.into("SunPatches").append(shape(m.unique("SunPatch"), (x, 0.01, z),
                                          (m.rng.uniform(1.5, 4.5), 0.02, m.rng.uniform(1.2, 3.5)),
                                          m.rng.choice(("#6C7A3A", "#77843F", "#667234")),
                                          yaw=m.rng.uniform(0, 180), solid=False))
    m.ambience = ["Ambient_Birds", "Ambient_Wind"]
    return m, ("#FFE6A8", 0.9, "#56633F", 50, -30)


def mission_test():
    m = Map("MissionTest", 505, 20, 20, "#9A9A90", "#B0C4D8", long_views=False)
    m.ground()
    m.perimeter(2.0, 0.5, "#77776F", base="Wall")
    for x in (-10, 0, 10):
        m.player_position(x, 0, -15, 0, (2, -2))
    for x in (-15, -5, 5, 15):
        m.spawn(x, 15)
    m.add_barrel(-6, 2)
    m.add_barrel(6, 4)
    m.solid("Cover", "Crate", (-12, 0.6, -2), (1.2, 1.2, 1.2), "#8A6A3F", "Wood")
    m.solid("Cover", "IronBox", (12, 1.0, 0), (2.0, 2.0, 2.0), "#6A7076", "Iron")
    m.solid("Cover", "IceWall", (0, 1.25, 8), (5, 2.5, 0.8), "#BFDDEA", "IceWall")
    m.solid("Cover", "Block", (-4, 0.75, -6), (3, 1.5, 1), "#8E8E86")
    return m, ("#FFFFFF", 1.0, "#6F7680", 45, 30)


# --- checks


class LayoutError(Exception):
    pass


def check(m, scene, data_dir=DATA):
    """Holds a generated map to the placement rules; returns a line of numbers about it."""
    g = geo.SceneGeometry(scene, data_dir)
    problems = []

    def fail(msg):
        problems.append(f"{m.name}: {msg}")

    for n in g.nodes:
        # The player's objects come from its template, its touch controls from the HUD.
        if n.name in RESERVED_NAMES and not (n.path + "/").startswith(("Player/", "HUDCanvas/")):
            fail(f"object {n.path} takes a name kept for the player's objects")
        if n.layer in RESERVED_LAYERS and n.from_template is None:
            fail(f"object {n.path} is on layer {n.layer}, kept for soldiers and the player")
    for name in RESERVED_NAMES:
        if len(g.named(name)) != 1:
            fail(f"needs exactly one \"{name}\" (from the player's template)")
    cams = g.tagged("MainCamera")
    if len(cams) != 1 or not cams[0].component("Camera"):
        fail("needs exactly one camera tagged MainCamera")
    if not any(n.component("Light") for n in g.nodes):
        fail("has no light")
    if not g.named("Spawn Pool"):
        fail("has no \"Spawn Pool\"")

    solids = [b for b in g.colliders if not b.node.from_template]
    players = [n.position for n in g.tagged("PlayerPosition")]
    spawns = [n.position for n in g.tagged("Spawn")]
    c4s = [n.position for n in g.tagged("C4Point")]
    barrels = [n for n in g.tagged("Barrel") if n.component("Rigidbody")]

    def inside_solid(p, margin, height):
        """Whether a column of `height` from p, `margin` wide, cuts into a solid."""
        for b in solids:
            lo, hi = b.aabb()
            if hi[1] <= p[1] + 0.05 or lo[1] >= p[1] + height:
                continue
            if b.contains_xz(p[0], p[2], margin):
                return b.node.path
        return None

    def standing_on(p, what):
        s = g.surface_below((p[0], p[1] + 0.05, p[2]))
        if s is None or abs(s - p[1]) > 0.06:
            fail(f"{what} at {fmt(p)} does not stand on a floor (floor below at {s})")

    for p in players:
        floor = (p[0], p[1] - PLAYER_ABOVE_SURFACE, p[2])
        standing_on(floor, "player position")
        hit = inside_solid(floor, AGENT_RADIUS, AGENT_HEIGHT)
        if hit:
            fail(f"player position {fmt(p)} is inside {hit}")
    for p in spawns + c4s:
        standing_on(p, "marker")
        hit = inside_solid(p, AGENT_RADIUS if p in spawns else 0.2, AGENT_HEIGHT if p in spawns else 0.3)
        if hit:
            fail(f"marker {fmt(p)} is inside {hit}")
    for b in barrels:
        bottom = (b.position[0], b.position[1] - BARREL_HEIGHT / 2, b.position[2])
        standing_on(bottom, "barrel")
        hit = inside_solid(bottom, 0.35, BARREL_HEIGHT)
        if hit:
            fail(f"barrel {b.path} is inside {hit}")

    for s in spawns:
        dists = [geo.length(geo.sub(s, p)) for p in players]
        if min(dists) < MIN_SPAWN_DISTANCE:
            fail(f"spawn {fmt(s)} is only {min(dists):.1f} m from a player position")
        if min(dists) > MAX_SPAWN_DISTANCE:
            fail(f"spawn {fmt(s)} is {min(dists):.1f} m from the nearest player position")
    for p in players:
        if not any(geo.length(geo.sub(c, p)) <= MAX_C4_DISTANCE for c in c4s):
            fail(f"no charge point within {MAX_C4_DISTANCE} m of player position {fmt(p)}")

    # Soldiers walk: every spawn point must reach the others over open ground.
    reach = walkable_region(g, solids, m.half_x, m.half_z, spawns[0])
    for s in spawns:
        if cell_of(s) not in reach:
            fail(f"spawn {fmt(s)} cannot be walked to from spawn {fmt(spawns[0])}")
    for p in players:
        near = any(math.hypot((i + 0.5) * CELL - p[0], (j + 0.5) * CELL - p[2]) < 16 for i, j in reach)
        if not near:
            fail(f"soldiers cannot come within 16 m of player position {fmt(p)}")

    # Views: from each player position, how many spawn points are in plain sight, and how far the
    # view runs across the 120 degrees ahead.
    views = []
    for n in g.tagged("PlayerPosition"):
        eye = geo.add(n.position, (0, EYE_ABOVE_POSITION, 0))
        seen = sum(1 for s in spawns if g.clear_between(eye, geo.add(s, (0, 1.2, 0))))
        fwd = geo.mat_vec(n.rotation, (0, 0, 1))
        yaw = math.atan2(fwd[0], fwd[2])
        runs = []
        for k in range(-60, 61, 2):
            a = yaw + math.radians(k)
            # Slightly down, toward the ground 60 m off: the scope looks at soldiers, not the sky.
            d = (math.sin(a), -(eye[1] - 1.2) / 60, math.cos(a))
            t = g.raycast(eye, d, 120)
            runs.append(120 if t is None else t * geo.length(d))
        long_views = sum(1 for r in runs if r >= 50)
        views.append((seen, long_views, max(runs)))
        if seen < 2:
            fail(f"player position {fmt(n.position)} sees only {seen} spawn points")
        if m.long_views and long_views < 8:
            fail(f"player position {fmt(n.position)} has only {long_views} views of 50 m or more")
    if problems:
        raise LayoutError("\n".join(problems))
    return (f"{len(g.nodes)} objects, {len(g.colliders)} colliders; spawn points seen "
            f"{[v[0] for v in views]} of {len(spawns)}, long views {[v[1] for v in views]} of 61, "
            f"farthest {[round(v[2]) for v in views]} m; {len(reach) * CELL * CELL:.0f} m2 walkable")


CELL = 0.5


def cell_of(p):
    return (math.floor(p[0] / CELL), math.floor(p[2] / CELL))


def walkable_region(g, solids, half_x, half_z, start):
    """The ground cells reachable from `start` by a soldier: cells whose column from step height
    to head height is clear of solids by the agent's radius (a flood fill over the ground)."""
    blocked = set()
    for b in solids:
        lo, hi = b.aabb()
        if hi[1] <= AGENT_CLIMB or lo[1] >= AGENT_HEIGHT:
            continue
        r = AGENT_RADIUS
        for i in range(math.floor((lo[0] - r) / CELL), math.floor((hi[0] + r) / CELL) + 1):
            for j in range(math.floor((lo[2] - r) / CELL), math.floor((hi[2] + r) / CELL) + 1):
                if (i, j) not in blocked and b.contains_xz((i + 0.5) * CELL, (j + 0.5) * CELL, r):
                    blocked.add((i, j))
    lo_i, hi_i = math.floor(-half_x / CELL), math.floor(half_x / CELL)
    lo_j, hi_j = math.floor(-half_z / CELL), math.floor(half_z / CELL)
    seen = {cell_of(start)}
    if cell_of(start) in blocked:
        return set()
    todo = [cell_of(start)]
    while todo:
        i, j = todo.pop()
        for ni, nj in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
            if lo_i <= ni < hi_i and lo_j <= nj < hi_j and (ni, nj) not in seen and (ni, nj) not in blocked:
                seen.add((ni, nj))
                todo.append((ni, nj))
    return seen


def fmt(p):
    return "(" + ", ".join(f"{c:.1f}" for c in p) + ")"


# --- mission templates: soldiers, bullets, effects, pick-ups, the charge, the player, the HUD root
#
# The soldiers are the AI kit's soldier (behaviour, health, aiming, gun, a stand-in animation, a
# navigation agent) over a ragdoll of eleven body parts on layer 10, each drawn by a child mesh,
# with the game's AIPlayer on the model. Three kinds look, move and fire differently and drop their
# own gun. Bullets carry the shot resolver; the enemies' are marked isFromEnemy and use the enemy
# ray mask (which never meets the soldiers' layers 10, 11 and 25 but does meet the player's 30).

SOLDIER_LAYER = 25
BODY_LAYER = 10
PICKUP_LAYER = 26
PLAYER_LAYER = 30
UI_LAYER = 5
ENEMY_BULLET_MASK = "0xd0fff3eb"
PLAYER_TEMPLATE = "Game/Player/Player"
UI_TEMPLATE = "Game/UI/UIGame"
# The mission's canvases, bottom first: the HUD with its touch controls, then the window root, so
# that a window opened in a mission (pause, result) is drawn over the HUD and takes the taps there.
HUD_SORTING = 20
WINDOW_ROOT_SORTING = 30
TRACER_TEMPLATE = "Game/Effect/BulletTrack"
KIT_GRENADE = "Kit/Projectiles/Grenade"
GRENADE_TEMPLATE = "Game/Grenade/Grenade"
IMPACT_CLIPS = {"_woodClip": "Sounds/Impact_Wood", "_ironClip": "Sounds/Impact_Iron", "_wallClip": "Sounds/Impact_Wall"}


def sound_source(**fields):
    """An object's own audio source and, before it, what keeps its volume on the player's sound
    switch (first, so that a source that plays on enabling starts silent while the sound is off).
    `gun` marks the soldier kit's gun on the same object, whose shot and reload sounds follow the
    switch too."""
    gun = fields.pop("gun", False)
    manager = {"type": "AudioVolumeRunTimeManager"}
    if gun:
        manager["isAIPlayerGunScript"] = True
    source = {"type": "AudioSource", **fields}
    source.setdefault("playOnAwake", False)
    return [manager, source]


# Where soldiers aim, above the player's origin (which is 1 m over the floor): the head, the part
# that shows over the parapets and rails the player's start points stand behind.
PLAYER_AIM = 0.55

# Kinds of soldier: build (height and width factors), colours, headgear, how they move and fight.
SOLDIERS = {
    "Rifleman": {
        "height": 1.0, "width": 1.0,
        "colors": {"uniform": "#56663A", "vest": "#8C7A4E", "pants": "#4A5632", "boots": "#2B2620",
                   "skin": "#C89A78", "gear": "#4F5E34", "gun": "#2F3133"},
        "headgear": "Helmet",
        # Drawn only: the rim the desktop renderer gives the figure far off, one hue per kind.
        "rim": "#FF8A3D",
        "behaviour": {"alertRange": 40, "fireRange": 30, "walkSpeed": 1.5, "moveSpeed": 3.5, "wanderRadius": 8,
                      "coverSeekChance": 0.5, "minBurstsPerVolley": 2, "maxBurstsPerVolley": 4,
                      "minVolleyPause": 1.2, "maxVolleyPause": 2.5, "reactionTime": 0.5},
        "gun": {"pelletsPerShot": 1, "inaccuracy": 3, "fireRate": 8, "minBurst": 3, "maxBurst": 5,
                "magazineSize": 30, "reloadTime": 2.5, "maxFiringAngle": 20, "fireSound": "Sounds/Gun_Rifle"},
        "gunShape": (0.07, 0.09, 0.75),
        "bullet": "EnemyRifle",
        "weapon": "AK47",
    },
    "Shotgunner": {
        # Close quarters: heavy and broad, runs in, seldom takes cover, fires pellets at short range.
        "height": 0.97, "width": 1.25,
        "colors": {"uniform": "#2E3440", "vest": "#1E2228", "pants": "#3B4252", "boots": "#161616",
                   "skin": "#A8785A", "gear": "#9E2B25", "gun": "#3A2A1E"},
        "headgear": "Bandana",
        "rim": "#FF4A6E",
        "behaviour": {"alertRange": 35, "fireRange": 14, "walkSpeed": 1.8, "moveSpeed": 4.6, "wanderRadius": 12,
                      "coverSeekChance": 0.15, "minBurstsPerVolley": 1, "maxBurstsPerVolley": 2,
                      "minVolleyPause": 0.8, "maxVolleyPause": 1.6, "reactionTime": 0.3},
        "gun": {"pelletsPerShot": 6, "inaccuracy": 5, "fireRate": 1.3, "minBurst": 1, "maxBurst": 2,
                "magazineSize": 6, "reloadTime": 3, "maxFiringAngle": 30, "fireSound": "Sounds/Gun_Shotgun"},
        "gunShape": (0.09, 0.1, 0.6),
        "bullet": "EnemyShotgun",
        "weapon": "Shotgun",
    },
    "Marksman": {
        # Tall and slim, keeps its distance and its cover, fires single aimed shots from far.
        "height": 1.06, "width": 0.85,
        "colors": {"uniform": "#8B7D5A", "vest": "#6E6446", "pants": "#7A6E4E", "boots": "#3A3226",
                   "skin": "#D2A888", "gear": "#5C5338", "gun": "#1F2326"},
        "headgear": "Boonie",
        "rim": "#4AC8FF",
        "behaviour": {"alertRange": 80, "fireRange": 70, "walkSpeed": 1.2, "moveSpeed": 3.0, "wanderRadius": 4,
                      "coverSeekChance": 0.8, "minBurstsPerVolley": 1, "maxBurstsPerVolley": 2,
                      "minVolleyPause": 2.5, "maxVolleyPause": 4.0, "reactionTime": 0.8, "aimTolerance": 3},
        "gun": {"pelletsPerShot": 1, "inaccuracy": 0.6, "fireRate": 0.8, "minBurst": 1, "maxBurst": 1,
                "magazineSize": 5, "reloadTime": 3.5, "maxFiringAngle": 10, "fireSound": "Sounds/Gun_Sniper"},
        "gunShape": (0.06, 0.08, 1.15),
        "bullet": "EnemyMarksman",
        "weapon": "AWM",
    },
}

# The enemies' bullets: damage to the player is damage x damageSpace a hit.
ENEMY_BULLETS = {
    "EnemyRifle": {"damageSpace": 4, "Range": 100},
    "EnemyShotgun": {"damageSpace": 3, "Range": 40},
    "EnemyMarksman": {"damageSpace": 14, "Range": 160},
}

# The player's bullets, one template per weapon of the roster: damageSpace is the weapon's damage.
PLAYER_BULLETS = {
    "Glock": {"damageSpace": 2, "Range": 60},
    "Deagle": {"damageSpace": 5, "Range": 70},
    "AK47": {"damageSpace": 4, "Range": 100},
    "M4A1": {"damageSpace": 4, "Range": 110},
    "SCAR": {"damageSpace": 6, "Range": 120},
    "Shotgun": {"damageSpace": 3, "Range": 35, "isShotGun": True},
    "M249": {"damageSpace": 3, "Range": 100},
    "MG42": {"damageSpace": 4, "Range": 100},
    "AWM": {"damageSpace": 20, "Range": 300, "isAWM": True},
    "Barrett": {"damageSpace": 30, "Range": 300},
}

# Impact effects: a short burst of particles.
EFFECTS = {
    "Effect_Blood": {"burstCount": 14, "startSpeed": 2.5, "spreadAngle": 35, "lifetime": 0.45, "startSize": 0.07,
                     "startColor": "#9E0F12", "endColor": "#5A0A0C00", "gravity": 9.8},
    "Effect_Wood": {"burstCount": 10, "startSpeed": 4, "spreadAngle": 40, "lifetime": 0.5, "startSize": 0.05,
                    "startColor": "#8A6A3F", "endColor": "#5E472A00", "gravity": 9.8},
    "Effect_Iron": {"burstCount": 12, "startSpeed": 6, "spreadAngle": 50, "lifetime": 0.25, "startSize": 0.03,
                    "startColor": "#FFD27A", "endColor": "#FF8A2000", "gravity": 4},
    "Effect_Ground": {"burstCount": 10, "startSpeed": 2, "spreadAngle": 45, "lifetime": 0.7, "startSize": 0.12,
                      "startColor": "#A89A80", "endColor": "#A89A8000", "gravity": 1.5},
    "Effect_IceWall": {"burstCount": 12, "startSpeed": 3, "spreadAngle": 45, "lifetime": 0.6, "startSize": 0.06,
                       "startColor": "#E6F4FA", "endColor": "#BFDDEA00", "gravity": 6},
}


def visual(name, mesh, position, size, color):
    """A drawn part with no collider: its mesh scaled to `size` metres."""
    unit = geo.MESH_SIZE[mesh]
    scale = [size[i] / unit[i] if unit[i] else 1 for i in range(3)]
    return placement({"name": name, "layer": BODY_LAYER, "components": [renderer(color, mesh)]}, position,
                     scale=scale)


def body_part(name, part, side, position, multiplier, collider, mesh, children=()):
    o = placement({"name": name, "layer": BODY_LAYER}, position)
    o["components"] = [{"type": "BodyCollider", "bodyPart": part, "side": side, "damageMultiplier": multiplier},
                       collider]
    o["children"] = [mesh] + list(children)
    return o


def capsule_part(name, part, side, position, multiplier, radius, height, color, children=()):
    collider = {"type": "CapsuleCollider", "center": [0, -height / 2, 0], "radius": radius, "height": height}
    mesh = visual("Mesh", "Capsule", (0, -height / 2, 0), (2 * radius, height, 2 * radius), color)
    return body_part(name, part, side, position, multiplier, collider, mesh, children)


def headgear(kind, c):
    if kind == "Helmet":
        return [visual("Helmet", "Sphere", (0, 0.16, 0), (0.28, 0.2, 0.3), c["gear"]),
                visual("HelmetRim", "Cylinder", (0, 0.12, 0), (0.3, 0.02, 0.32), c["gear"])]
    if kind == "Bandana":
        return [visual("Bandana", "Cylinder", (0, 0.17, 0), (0.25, 0.07, 0.26), c["gear"]),
                visual("BandanaKnot", "Box", (0, 0.15, -0.13), (0.06, 0.08, 0.05), c["gear"])]
    return [visual("HatCrown", "Cylinder", (0, 0.22, 0), (0.22, 0.1, 0.22), c["gear"]),
            visual("HatBrim", "Cylinder", (0, 0.18, 0), (0.4, 0.02, 0.4), c["gear"])]


def soldier_template(kind):
    s = SOLDIERS[kind]
    h, w, c = s["height"], s["width"], s["colors"]
    gx, gy, gz = s["gunShape"]
    gun = {"name": "Gun", "position": [0, -0.26 * h, 0.12], "children": [
        visual("Receiver", "Box", (0, 0, gz / 2 - 0.15), (gx, gy, gz), c["gun"]),
        visual("Grip", "Box", (0, -0.08, 0), (0.04, 0.1, 0.05), c["gun"]),
        {"name": "Muzzle", "position": [0, 0, gz - 0.12]},
    ]}
    head = body_part("Head", "Head", "Center", (0, 0.5 * h, 0), 4,
                     {"type": "SphereCollider", "center": [0, 0.12, 0], "radius": 0.12},
                     visual("Mesh", "Sphere", (0, 0.12, 0), (0.22, 0.24, 0.23), c["skin"]),
                     headgear(s["headgear"], c))
    arm = lambda side, sx: capsule_part(  # noqa: E731
        f"{side}UpperArm", "UpperArm", side, (sx * 0.25 * w, 0.4 * h, 0), 0.5, 0.055 * w, 0.3 * h, c["uniform"],
        [capsule_part(f"{side}LowerArm", "LowerArm", side, (0, -0.3 * h, 0), 0.4, 0.048 * w, 0.28 * h, c["skin"],
                      [gun] if side == "Right" else [])])
    chest_size = (0.38 * w, 0.5 * h, 0.24 * w)
    chest = body_part("Chest", "Chest", "Center", (0, 0.25 * h, 0), 1,
                      {"type": "BoxCollider", "center": [0, chest_size[1] / 2, 0], "size": list(chest_size)},
                      visual("Mesh", "Box", (0, chest_size[1] / 2, 0), chest_size, c["uniform"]),
                      [visual("Vest", "Box", (0, chest_size[1] * 0.45, 0), (chest_size[0] * 1.06, chest_size[1] * 0.6,
                                                                            chest_size[2] * 1.15), c["vest"]),
                       head, arm("Left", -1), arm("Right", 1)])
    leg = lambda side, sx: capsule_part(  # noqa: E731
        f"{side}UpperLeg", "UpperLeg", side, (sx * 0.12 * w, -0.05 * h, 0), 0.6, 0.08 * w, 0.44 * h, c["pants"],
        [capsule_part(f"{side}LowerLeg", "LowerLeg", side, (0, -0.45 * h, 0), 0.5, 0.068 * w, 0.44 * h, c["boots"])])
    hips_size = (0.34 * w, 0.2 * h, 0.22 * w)
    hips = body_part("Hips", "Hips", "Center", (0, 1.0 * h, 0), 1,
                     {"type": "BoxCollider", "size": list(hips_size)},
                     visual("Mesh", "Box", (0, 0, 0), hips_size, c["pants"]),
                     [chest, leg("Left", -1), leg("Right", 1)])
    muzzle = "Model/Hips/Chest/RightUpperArm/RightLowerArm/Gun/Muzzle"
    model = {
        "name": "Model",
        "components": [
            # Head and shins ride on the chest and thighs once it falls: eight bodies instead of
            # eleven, with a stiff neck and knees that do not show in a fall.
            {"type": "RagdollManager", "totalMass": round(75 * w * h, 1), "mergedParts": ["Head", "LowerLeg", "LowerArm"]},
            *sound_source(),
            {"type": "AIPlayer", "AI_Player": "", "_grenadeHitbox": "Model/Hips/Chest", "usedWeaponName": s["weapon"],
             "_hurtClip": "Sounds/Enemy_Hurt", "_deathClip": "Sounds/Enemy_Death"},
        ],
        "children": [hips],
    }
    gun_fields = {"type": "SoldierGun", **s["gun"], "bullet": "Game/Bullet/" + s["bullet"],
                  "bulletSpawnPoint": muzzle, "reloadSound": "Sounds/Gun_Reload"}
    behaviour = {"type": "SoldierBehaviour", **s["behaviour"]}
    return {
        "name": kind,
        "layer": SOLDIER_LAYER,
        "components": [
            behaviour,
            {"type": "NavMeshAgent", "speed": behaviour["moveSpeed"], "radius": AGENT_RADIUS, "height": AGENT_HEIGHT},
            {"type": "SoldierHealth", "health": 10},
            {"type": "SoldierAiming", "targetOffset": [0, PLAYER_AIM, 0]},
            gun_fields,
            {"type": "SoldierAnimation", "animator": "Model", "weapon": "Model/Hips/Chest/RightUpperArm/RightLowerArm/Gun"},
            *sound_source(gun=True),
            {"type": "RenderAccent", "rimColor": s["rim"]},
        ],
        "children": [model],
    }


def bullet_template(name, fields, from_enemy):
    script = {"type": "PlayerBulletScript", "damage": 1}
    script.update(fields)
    if from_enemy:
        script["isFromEnemy"] = True
        script["_enemyBulletMask"] = ENEMY_BULLET_MASK
    script["_bulletTrack"] = TRACER_TEMPLATE
    script.update(IMPACT_CLIPS)
    return {"name": name, "components": [script, *sound_source()]}


# The surface an impact effect marks (drawing only), until the shot names what it struck; blood leaves none.
EFFECT_SURFACES = {"Effect_Wood": "Wood", "Effect_Iron": "Iron", "Effect_Ground": "Untagged", "Effect_IceWall": "IceWall"}
EXPLOSION_FX = "Game/Effect/Explosion"


def effect_template(name, fields):
    emitter = {"type": "ParticleEmitter", "looping": False, "duration": 0.3, "rate": 0, "playOnAwake": True}
    emitter.update(fields)
    components = [emitter, {"type": "ShootEffectScript", "hitParticleDuration": 2}]
    if name in EFFECT_SURFACES:
        components.append({"type": "ImpactMark", "surface": EFFECT_SURFACES[name]})
    return {"name": name, "components": components}


def explosion_fx_template():
    """The light of a barrel's or a charge's explosion: a flash that lights what is round it and
    is gone in half a second. Drawing only (no particles, which would draw on the random source)."""
    return {"name": "Explosion", "components": [
        {"type": "PointLight", "color": "#FFB060", "intensity": 2.5, "range": 9, "duration": 0.5,
         "destroyWhenDone": True},
    ]}


def tracer_template():
    return {"name": "BulletTrack", "components": [
        {"type": "TrailRenderer", "time": 0.06, "width": 0.025, "color": "#FFE9A0", "minVertexDistance": 0.2},
        {"type": "BulletTrack", "moveSpeed": 250, "destryTime": 1},
    ]}


# The shapes of the dropped guns (length, height, colour, extra parts).
PICKUPS = {
    "AK47": (0.85, 0.12, "#3B2A1E", [("Magazine", (0, -0.12, 0.05), (0.05, 0.16, 0.08))]),
    "Shotgun": (0.95, 0.1, "#4A3424", [("Pump", (0, -0.06, 0.22), (0.06, 0.06, 0.2))]),
    "AWM": (1.2, 0.11, "#2E3A2A", [("Scope", (0, 0.1, 0.05), (0.06, 0.06, 0.34))]),
}


def pickup_template(name):
    length, height, color, extras = PICKUPS[name]
    kids = [visual("Body", "Box", (0, 0, 0), (0.07, height, length), color),
            visual("Stock", "Box", (0, -0.03, -length / 2 - 0.1), (0.06, height * 1.3, 0.22), color)]
    kids += [visual(n, "Box", p, s, "#1C1C1C") for n, p, s in extras]
    for k in kids:
        k["layer"] = PICKUP_LAYER
    # A glowing ring under it so the drop is seen from afar.
    ring = visual("Glow", "Cylinder", (0, -0.65, 0), (0.9, 0.02, 0.9), "#F2D45C")
    ring["layer"] = PICKUP_LAYER
    ring["components"][0]["emissive"] = True
    return {"name": name, "tag": "PickUp", "layer": PICKUP_LAYER,
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 1.2},
                           *sound_source(),
                           {"type": "PickUpWeaponItem", "targetWeaponItem": "Data/" + name, "audioSource": ".",
                            "pickUpClip": "Sounds/PickUp"}],
            "children": kids + [ring]}


def thrown_grenade_template():
    """The kit's grenade with the game's GrenadeNumDeal: a throw takes one grenade from the store."""
    with open(os.path.join(DATA, KIT_GRENADE + ".json"), encoding="utf-8") as f:
        body = json.load(f)
    body["components"].append({"type": "GrenadeNumDeal"})
    return body


def charge_template():
    return {"name": "C4", "components": [
        {"type": "C4Explosion", "Radius": 15, "c4StayTime": 5, "FXPrefabs": [EXPLOSION_FX]},
        *sound_source(clip="Sounds/C4_Tick", loop=True, playOnAwake=True),
    ], "children": [
        placement({"name": "Block", "components": [renderer("#C9B98C")]}, (0, 0.06, 0), scale=(0.3, 0.12, 0.2)),
        placement({"name": "Wires", "components": [renderer("#B3261E")]}, (0, 0.13, 0), scale=(0.2, 0.02, 0.05)),
        placement({"name": "Lamp", "components": [dict(renderer("#FF2A1A"), emissive=True)]}, (0.1, 0.13, 0.05),
                  scale=(0.04, 0.04, 0.04)),
        {"name": "MinimapMarker"},
    ]}


def rect(anchor_min, anchor_max, pivot=(0.5, 0.5), position=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def canvas(sorting):
    return [rect((0.5, 0.5), (0.5, 0.5)),
            {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": sorting},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1334, 750],
             "matchWidthOrHeight": 0}]


def player_template():
    """The first-person character of the kit, started at a random player position. Its touch
    controls (the look pad, the walk stick and the fire button) are the HUD's."""
    camera = "PlayerCamera"
    return {
        "name": "Player", "tag": "Player", "layer": PLAYER_LAYER,
        "components": [
            {"type": "PlayerEventHub", "firstPerson": True},
            {"type": "PlayerDamageHandler", "maxHealth": 100, "currentHealth": 100},
            # The game's variant of the kit's inventory, with its own reload timing.
            {"type": "ZoomReload", "autoReloadDelay": 0.3},
            {"type": "WeaponHandler", "weaponParent": camera, "thrownGrenade": GRENADE_TEMPLATE},
            # The origin is 1 m above the floor; the body reaches from the floor to 2 m.
            {"type": "PlayerController", "walkSpeed": 4.5, "radius": 0.4, "height": 2, "camera": camera},
            {"type": "MobileInput", "lookSensitivity": [0.2, 0.2]},
            {"type": "CapsuleCollider", "radius": 0.4, "height": 2},
            {"type": "RandomPlayerPosition"},
        ],
        "children": [
            placement({"name": camera, "tag": "MainCamera", "layer": PLAYER_LAYER, "components": [
                # Drawn over the map's sky camera, which clears to the map's own sky colour.
                {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 600, "depth": 0,
                 "clearFlags": "Depth", "cullingMask": ~(1 << UI_LAYER)},
                {"type": "CameraShake"},
                {"type": "Zoom", "zoomTime": 0.15},
                {"type": "Crosshair", "camera": camera},
            ]}, (0, EYE_ABOVE_POSITION, 0)),
        ],
    }


def ui_template():
    game_canvas = {"name": "GameCanvas", "layer": UI_LAYER, "components": canvas(WINDOW_ROOT_SORTING), "children": [
        {"name": "UIRootMain", "layer": UI_LAYER, "components": [rect((0, 0), (1, 1)), {"type": "GameUIRoot"}]},
    ]}
    return {"name": "UIGame", "layer": UI_LAYER,
            "components": [{"type": "UIGameController"}, {"type": "GameUtility"}, {"type": "AudioManager"}],
            "children": [
                {"name": "AudioSource_Music", "layer": UI_LAYER,
                 "components": [{"type": "AudioSource", "loop": True, "playOnAwake": False}]},
                {"name": "AudioSource_Sound", "layer": UI_LAYER,
                 "components": [{"type": "AudioSource", "playOnAwake": False}]},
                game_canvas,
            ]}


def mission_templates():
    """Every mission template by its resource path."""
    out = {BARREL_TEMPLATE: barrel_body()}
    for kind in SOLDIERS:
        out["Game/Enemy/" + kind] = soldier_template(kind)
    for name, fields in ENEMY_BULLETS.items():
        out["Game/Bullet/" + name] = bullet_template(name, fields, True)
    for name, fields in PLAYER_BULLETS.items():
        out["Game/Bullet/" + name] = bullet_template(name, fields, False)
    for name, fields in EFFECTS.items():
        out["Game/Effect/" + name] = effect_template(name, fields)
    out[TRACER_TEMPLATE] = tracer_template()
    out[EXPLOSION_FX] = explosion_fx_template()
    for kind in SOLDIERS:
        weapon = SOLDIERS[kind]["weapon"]
        out["Game/PickUpWeapons/" + weapon] = pickup_template(weapon)
    out[GRENADE_TEMPLATE] = thrown_grenade_template()
    out["Game/C4/C4"] = charge_template()
    out[PLAYER_TEMPLATE] = player_template()
    out[UI_TEMPLATE] = ui_template()
    return out


def mission_objects(first_player, light_yaw=0.0):
    """What every mission scene holds besides its map: the mission manager, the player, the charge
    manager and the window root of the mission's windows."""
    p, yaw = first_player
    return [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        placement({"template": PLAYER_TEMPLATE, "name": "Player"}, p, yaw=yaw),
        {"name": "C4Manage", "components": [{"type": "C4Manage"}]},
        {"template": UI_TEMPLATE, "name": "UIGame"},
        # The weapon inventory, the bridge that hands its weapons to the player, and the HUD.
        {"name": "WeaponManager", "components": [{"type": "WeaponManager"}]},
        {"name": "WeaponHandleControl", "components": [{"type": "WeaponHandleControl"}]},
        {"name": "HUDCanvas", "layer": UI_LAYER, "components": canvas(HUD_SORTING), "children": [
            {"template": "UIInterface/GamePlane"},
        ]},
    ]


# --- the look: surface textures and each map's air

TEXTURES = "Textures/Surfaces/"  # drawn by tools/make_textures.py

# Per map, the texture of a shape's surface: the first of "Tag/Name", "Name" and "Tag" in its
# table, where a name matches any shape's name that starts with it ("Parapet" holds
# "ParapetNorth"). Shapes with no match (windows, awnings, tents, water) keep their plain colour.
SURFACES = {
    "Scene1": {"Ground": "Sand", "Walls": "Stucco", "Parapet": "Stucco", "RoofEdge": "Stucco", "TownWall": "Brick",
               "Door": "WoodPlanks", "Well": "Concrete", "Wood": "WoodPlanks", "Iron": "Paint"},
    "Scene2": {"Iron/Walls": "Corrugated", "Ground": "Concrete", "SeaBed": "Ground", "Container": "Corrugated",
               "DeckContainer": "Corrugated", "Walls": "Brick", "Parapet": "Brick", "RoofEdge": "Concrete",
               "Door": "Paint", "Sandbags": "Sand", "Wood": "WoodPlanks", "Iron": "Paint"},
    "Scene3": {"IceWall/Walls": "Ice", "IceWall": "Ice", "Ground": "Snow", "SnowDrift": "Snow", "Walls": "Concrete", "RoofEdge": "Concrete",
               "Door": "Paint", "Embrasure": "Concrete", "Wood": "WoodPlanks", "Iron": "Paint"},
    "Scene4": {"Wood/Trunk": "Bark", "Wood/Log": "Bark", "Ground": "Ground", "SunPatch": "Ground",
               "Leaves": "Leaves", "Rock": "Concrete", "FireRing": "Concrete", "Door": "WoodPlanks",
               "Wood": "WoodPlanks"},
    "MissionTest": {"Ground": "Concrete", "Wall": "Concrete", "Block": "Concrete", "Wood": "WoodPlanks",
                    "Iron": "Paint", "IceWall": "Ice"},
}

# Per map, the air of its time of day, on its light: the ambient from below (the bounce off its
# ground), the sky's gradient from overhead to the horizon, fog of the horizon's colour from
# fogStart to fogEnd metres, and the exposure before the tone curve (the snow is held down so that
# it keeps its shading instead of washing out white).
AIR = {
    # A desert afternoon: deep blue overhead, dusty haze low down.
    "Scene1": {"groundColor": "#8E7250", "skyColor": "#5B8CC6", "horizonColor": "#E9C89C",
               "fogStart": 60, "fogEnd": 420, "exposure": 1.0},
    # An overcast harbour morning: grey sky, sea haze closing in.
    "Scene2": {"groundColor": "#5A5F63", "skyColor": "#7D8893", "horizonColor": "#A3A9AF",
               "fogStart": 35, "fogEnd": 300, "exposure": 1.05},
    # A clear, cold noon on the snow: bright from below, a dark blue sky.
    "Scene3": {"groundColor": "#8D9BAB", "skyColor": "#4A78B0", "horizonColor": "#C9D6E3",
               "fogStart": 70, "fogEnd": 450, "exposure": 0.78},
    # Early morning under the trees: dark green bounce, mist between the trunks.
    "Scene4": {"groundColor": "#2C3620", "skyColor": "#6C96BE", "horizonColor": "#A9C0A2",
               "fogStart": 25, "fogEnd": 260, "exposure": 1.0},
}


def surface_of(table, tag, name):
    name = name.rstrip("0123456789")
    for key in ([f"{tag}/{name}"] if tag else []) + [name] + ([tag] if tag else []):
        for entry, texture in table.items():
            head, _, rest = entry.rpartition("/")
            if (key.startswith(entry) if "/" not in key else
                    "/" in entry and key.split("/")[0] == head and key.split("/")[1].startswith(rest)):
                return texture
    return None


def dress(objects, table):
    """Gives every drawn shape of the map the texture its table names."""
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "MeshRenderer" and not c.get("emissive"):
                texture = surface_of(table, o.get("tag"), o.get("name", ""))
                if texture:
                    c["texture"] = TEXTURES + texture
        dress(o.get("children", []), table)


# --- output

MAPS = [desert_town, harbour, snow_base, forest_camp, mission_test]


def main():
    os.makedirs(os.path.join(DATA, "Scenes"), exist_ok=True)
    for path, body in mission_templates().items():
        os.makedirs(os.path.dirname(os.path.join(DATA, path)), exist_ok=True)
        with open(os.path.join(DATA, path + ".json"), "w", encoding="utf-8") as f:
            f.write(template_text(body))
    failed = False
    for make in MAPS:
        m, light = make()
        scene = m.scene(light)
        dress(scene["objects"], SURFACES.get(m.name, {}))
        text = scene_text(scene["objects"])
        assert json.loads(text) == clean(scene)
        path = os.path.join(DATA, "Scenes", m.name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        try:
            summary = check(m, json.loads(text))
            print(f"{m.name}: {len(text) // 1024} KB, {summary}")
        except LayoutError as e:
            print(e, file=sys.stderr)
            failed = True
        if len(text) > 300 * 1024:
            print(f"{m.name}: {len(text) // 1024} KB is too large", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
