#!/usr/bin/env python3
"""Top-down picture of a scene file: its boxes, shaded by height, and its markers.

    tools/preview_map.py data/Scenes/Scene1.json [out.png] [--fans]

Reads the scene the way the engine places objects (nested transforms, template instances from
data/), draws every mesh's footprint from above (higher surfaces over lower ones, brighter with
height) and the markers: spawn points red, player positions blue with their facing, charge
points yellow, barrels orange, the camera white. With --fans each player position also shows
how far it can see across a 120 degree fan at eye height.

The geometry helpers here (world boxes, colliders, ray casts) are also what make_maps.py checks
its layouts with. Standard library only.
"""

import json
import math
import os
import struct
import sys
import zlib

DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# The built-in meshes' extents in their object's own units.
MESH_SIZE = {
    "Box": (1, 1, 1),
    "Sphere": (1, 1, 1),
    "Capsule": (1, 2, 1),
    "Cylinder": (1, 2, 1),
    "Plane": (10, 0, 10),
    "Quad": (1, 1, 0),
}

# --- small linear algebra (3-vectors as tuples, 3x3 matrices as row tuples)


def euler_matrix(pitch, yaw, roll):
    """Rotation of Euler angles in degrees, applied roll, then pitch, then yaw (Y up, +Z forward,
    left-handed, like the engine): R = Ry * Rx * Rz."""
    p, y, r = (math.radians(a) for a in (pitch, yaw, roll))
    cy, sy, cp, sp, cr, sr = math.cos(y), math.sin(y), math.cos(p), math.sin(p), math.cos(r), math.sin(r)
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rx = ((1, 0, 0), (0, cp, -sp), (0, sp, cp))
    rz = ((cr, -sr, 0), (sr, cr, 0), (0, 0, 1))
    return mat_mul(ry, mat_mul(rx, rz))


def mat_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def mat_vec(m, v):
    return tuple(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] for i in range(3))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def length(a):
    return math.sqrt(dot(a, a))


IDENTITY = ((1, 0, 0), (0, 1, 0), (0, 0, 1))

# --- scene walking


class Node:
    """One object of a scene with its world placement."""

    def __init__(self, name, path, tag, layer, rotation, scale, position, components, from_template):
        self.name = name
        self.path = path
        self.tag = tag
        self.layer = layer
        self.rotation = rotation  # world rotation matrix
        self.scale = scale  # lossy world scale along the object's own axes
        self.position = position
        self.components = components
        self.from_template = from_template

    def component(self, type_name):
        for c in self.components:
            if c.get("type") == type_name:
                return c
        return None

    def box(self, center, size):
        """The world box (centre, unit axes, half extents) of a local box on this object."""
        c = add(self.position, mat_vec(self.rotation, tuple(center[i] * self.scale[i] for i in range(3))))
        axes = tuple(tuple(self.rotation[r][i] for r in range(3)) for i in range(3))
        half = tuple(abs(size[i] * self.scale[i]) / 2 for i in range(3))
        return Box(c, axes, half, self)


class Box:
    """An oriented box in world space."""

    def __init__(self, center, axes, half, node):
        self.center = center
        self.axes = axes
        self.half = half
        self.node = node

    def corners(self):
        out = []
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    p = self.center
                    for axis, h, s in zip(self.axes, self.half, (sx, sy, sz)):
                        p = add(p, tuple(a * h * s for a in axis))
                    out.append(p)
        return out

    def aabb(self):
        lo = [sum(abs(self.axes[i][k]) * self.half[i] for i in range(3)) for k in range(3)]
        return (tuple(self.center[k] - lo[k] for k in range(3)), tuple(self.center[k] + lo[k] for k in range(3)))

    def top(self):
        return self.aabb()[1][1]

    def bottom(self):
        return self.aabb()[0][1]

    def upright(self):
        """Turned about Y only, so its footprint is an exact rectangle."""
        return abs(self.axes[1][1]) > 0.9999

    def contains_xz(self, x, z, margin=0.0):
        """Whether the point (x, z) lies in the footprint grown by margin."""
        if self.upright():
            d = (x - self.center[0], 0, z - self.center[2])
            return (abs(dot(d, self.axes[0])) <= self.half[0] + margin
                    and abs(dot(d, self.axes[2])) <= self.half[2] + margin)
        lo, hi = self.aabb()
        return lo[0] - margin <= x <= hi[0] + margin and lo[2] - margin <= z <= hi[2] + margin

    def contains(self, p, margin=0.0):
        d = sub(p, self.center)
        return all(abs(dot(d, self.axes[i])) <= self.half[i] + margin for i in range(3))

    def ray(self, origin, direction, max_distance):
        """Distance along a unit ray to where it enters the box, or None (slab test)."""
        d = sub(origin, self.center)
        t0, t1 = 0.0, max_distance
        for i in range(3):
            o = dot(d, self.axes[i])
            v = dot(direction, self.axes[i])
            h = self.half[i]
            if abs(v) < 1e-12:
                if abs(o) > h:
                    return None
                continue
            a, b = (-h - o) / v, (h - o) / v
            if a > b:
                a, b = b, a
            t0, t1 = max(t0, a), min(t1, b)
            if t0 > t1:
                return None
        return t0


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def load_template(path, data_dir=DATA_DIR, cache=None):
    cache = {} if cache is None else cache
    if path not in cache:
        cache[path] = load_json(os.path.join(data_dir, path + ".json"))
    return cache[path]


def walk(objects, data_dir=DATA_DIR, templates=None):
    """Every object of a scene's object list, with its world placement, parents first."""
    templates = {} if templates is None else templates
    out = []

    def visit(node, parent_rot, parent_scale, parent_pos, parent_path, from_template):
        base = node
        if "template" in node:
            base = dict(load_template(node["template"], data_dir, templates))
            for key in ("name", "tag", "layer", "position", "rotation", "scale"):
                if key in node:
                    base[key] = node[key]
            base["children"] = list(base.get("children", [])) + list(node.get("children", []))
            from_template = node["template"]
        name = base.get("name", "GameObject")
        local_pos = tuple(base.get("position", (0, 0, 0)))
        local_rot = euler_matrix(*base.get("rotation", (0, 0, 0)))
        local_scale = tuple(base.get("scale", (1, 1, 1)))
        # Scale stays along each object's own axes: exact for the axis-aligned nestings maps use.
        pos = add(parent_pos, mat_vec(parent_rot, tuple(local_pos[i] * parent_scale[i] for i in range(3))))
        rot = mat_mul(parent_rot, local_rot)
        scale = tuple(parent_scale[i] * local_scale[i] for i in range(3))
        path = parent_path + "/" + name if parent_path else name
        n = Node(name, path, base.get("tag", "Untagged"), base.get("layer", 0), rot, scale, pos,
                 base.get("components", []), from_template)
        out.append(n)
        for child in base.get("children", []):
            visit(child, rot, scale, pos, path, from_template)

    for o in objects:
        visit(o, IDENTITY, (1, 1, 1), (0, 0, 0), "", None)
    return out


class SceneGeometry:
    """A scene's objects, drawn boxes, colliders and markers."""

    def __init__(self, scene, data_dir=DATA_DIR):
        self.nodes = walk(scene["objects"], data_dir)
        self.meshes = []
        self.colliders = []
        for n in self.nodes:
            mr = n.component("MeshRenderer")
            if mr:
                b = n.box((0, 0, 0), MESH_SIZE[mr.get("mesh", "Box")])
                b.color = parse_color(mr.get("color", "#FFFFFF"))
                self.meshes.append(b)
            bc = n.component("BoxCollider")
            if bc and not bc.get("isTrigger", False):
                self.colliders.append(n.box(bc.get("center", (0, 0, 0)), bc.get("size", (1, 1, 1))))

    def tagged(self, tag):
        return [n for n in self.nodes if n.tag == tag]

    def named(self, name):
        return [n for n in self.nodes if n.name == name]

    def raycast(self, origin, direction, max_distance, ignore=None):
        """Distance to the first collider the ray meets, or None."""
        ln = length(direction)
        direction = tuple(c / ln for c in direction)
        best = None
        for b in self.colliders:
            if ignore and b.node in ignore:
                continue
            t = b.ray(origin, direction, max_distance if best is None else best)
            if t is not None and (best is None or t < best):
                best = t
        return best

    def clear_between(self, a, b, ignore=None):
        d = sub(b, a)
        dist = length(d)
        return self.raycast(a, d, dist, ignore) is None

    def surface_below(self, p, margin=0.0):
        """Height of the highest collider top under the point (x, z) not above p."""
        best = None
        for b in self.colliders:
            if b.contains_xz(p[0], p[2], margin) and b.top() <= p[1] + 1e-6:
                best = b.top() if best is None else max(best, b.top())
        return best


def parse_color(c):
    if isinstance(c, str):
        h = c.lstrip("#")
        return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))
    return tuple(int(round(max(0, min(1, v)) * 255)) for v in c[:3])


# --- drawing

MARKERS = {
    "Spawn": (220, 40, 40),
    "PlayerPosition": (40, 90, 230),
    "C4Point": (250, 220, 40),
    "Barrel": (255, 130, 20),
    "MainCamera": (255, 255, 255),
}


class Canvas:
    def __init__(self, lo_x, lo_z, hi_x, hi_z, ppm):
        self.lo_x, self.hi_z, self.ppm = lo_x, hi_z, ppm
        self.w = int(math.ceil((hi_x - lo_x) * ppm))
        self.h = int(math.ceil((hi_z - lo_z) * ppm))
        self.px = bytearray(self.w * self.h * 3)

    def to_px(self, x, z):
        return ((x - self.lo_x) * self.ppm, (self.hi_z - z) * self.ppm)

    def put(self, i, j, color, alpha=1.0):
        if 0 <= i < self.w and 0 <= j < self.h:
            k = (j * self.w + i) * 3
            for c in range(3):
                self.px[k + c] = int(self.px[k + c] * (1 - alpha) + color[c] * alpha)

    def polygon(self, pts, color, outline=None):
        """A convex polygon given in world (x, z)."""
        p = [self.to_px(x, z) for x, z in pts]
        i0, i1 = max(0, int(min(q[0] for q in p))), min(self.w - 1, int(max(q[0] for q in p)) + 1)
        j0, j1 = max(0, int(min(q[1] for q in p))), min(self.h - 1, int(max(q[1] for q in p)) + 1)
        n = len(p)
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                x, y = i + 0.5, j + 0.5
                inside, edge, sign = True, False, 0
                for k in range(n):
                    ax, ay = p[k]
                    bx, by = p[(k + 1) % n]
                    cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
                    seg = math.hypot(bx - ax, by - ay) or 1
                    if abs(cross) / seg < 1.0:
                        edge = True
                        continue
                    s = 1 if cross > 0 else -1
                    if sign and s != sign:
                        inside = False
                        break
                    sign = s
                if inside:
                    self.put(i, j, outline if (edge and outline) else color)

    def disc(self, x, z, radius_px, color, ring=(0, 0, 0)):
        cx, cy = self.to_px(x, z)
        r = radius_px
        for j in range(int(cy - r - 1), int(cy + r + 2)):
            for i in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(i + 0.5 - cx, j + 0.5 - cy)
                if d <= r:
                    self.put(i, j, ring if d > r - 1.5 else color)

    def line(self, a, b, color, alpha=1.0):
        (ax, ay), (bx, by) = self.to_px(*a), self.to_px(*b)
        steps = int(max(abs(bx - ax), abs(by - ay))) + 1
        for s in range(steps + 1):
            t = s / steps
            self.put(int(ax + (bx - ax) * t), int(ay + (by - ay) * t), color, alpha)

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[j * self.w * 3:(j + 1) * self.w * 3]) for j in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def convex_hull(points):
    pts = sorted(set(points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def render(scene, ppm=5, fans=False, data_dir=DATA_DIR):
    g = SceneGeometry(scene, data_dir)
    flat = [b for b in g.meshes if b.half[1] > 0 or b.node.component("MeshRenderer").get("mesh") == "Plane"]
    lo_x = min(b.aabb()[0][0] for b in flat)
    hi_x = max(b.aabb()[1][0] for b in flat)
    lo_z = min(b.aabb()[0][2] for b in flat)
    hi_z = max(b.aabb()[1][2] for b in flat)
    canvas = Canvas(lo_x - 2, lo_z - 2, hi_x + 2, hi_z + 2, ppm)
    for b in sorted(flat, key=lambda b: b.top()):
        shade = max(0.45, min(1.4, 0.75 + b.top() / 20))
        color = tuple(min(255, int(c * shade)) for c in b.color)
        outline = tuple(int(c * 0.55) for c in color)
        hull = convex_hull([(round(p[0], 4), round(p[2], 4)) for p in b.corners()])
        canvas.polygon(hull, color, outline)
    if fans:
        for p in g.tagged("PlayerPosition"):
            eye = add(p.position, (0, 0.6, 0))
            fwd = mat_vec(p.rotation, (0, 0, 1))
            yaw = math.degrees(math.atan2(fwd[0], fwd[2]))
            for k in range(-60, 61, 3):
                a = math.radians(yaw + k)
                d = (math.sin(a), 0, math.cos(a))
                t = g.raycast(eye, d, 120)
                t = 120 if t is None else t
                canvas.line((eye[0], eye[2]), (eye[0] + d[0] * t, eye[2] + d[2] * t), (120, 170, 255), 0.5)
    for tag, color in MARKERS.items():
        for n in g.tagged(tag):
            x, z = n.position[0], n.position[2]
            if tag == "PlayerPosition":
                fwd = mat_vec(n.rotation, (0, 0, 1))
                canvas.line((x, z), (x + fwd[0] * 6, z + fwd[2] * 6), color)
            radius = {"Barrel": 3, "MainCamera": 2.5, "C4Point": 3.5}.get(tag, 5)
            canvas.disc(x, z, radius, color)
    return canvas.png()


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if not args:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    scene = load_json(args[0])
    out = args[1] if len(args) > 1 else os.path.splitext(os.path.basename(args[0]))[0] + ".png"
    with open(out, "wb") as f:
        f.write(render(scene, fans="--fans" in argv))
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
