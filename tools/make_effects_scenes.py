#!/usr/bin/env python3
"""Writes the effects' picture scenes, data/Scenes/EffectsTest1.json to EffectsTest4.json: one for
each map's light, ground and typical backdrop. The camera stands 1.6 m over the ground looking
along +Z. At 100 m stand two figures built like the Rifleman (its colours and proportions) in
front of a wall of the map's commonest material, one plain and one with the desktop's accent
(RenderAccent); close by stand a wood crate, an iron sheet and an ice block, each struck three
times (ImpactMark), with marks on the ground before them, and an explosion's light (PointLight,
held on) by a concrete wall to the right. tests/desktop/effects_smoke.py measures the pictures;
FIGURES and the camera here are what it projects.

    tools/make_effects_scenes.py
"""

import json
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
SURFACES = "Textures/Surfaces/"

EYE = (0.0, 1.6, 0.0)
FIELD_OF_VIEW = 60
# The figures: x, z of the plain one and of the accented one (the test projects these).
FIGURES = {"plain": (-1.2, 100.0), "accent": (1.2, 100.0)}
FIGURE_HEIGHT = 1.8
RIM = "#FF8A3D"  # the Rifleman's
COLORS = {"uniform": "#56663A", "vest": "#8C7A4E", "pants": "#4A5632", "skin": "#C89A78", "gear": "#4F5E34"}

# Per map: its light, its ground and the backdrop behind the figures.
MAPS = {
    1: {"light": {"color": "#FFC98A", "intensity": 1.15, "ambientColor": "#8C735C", "groundColor": "#8E7250",
                  "skyColor": "#5B8CC6", "horizonColor": "#E9C89C", "fogStart": 60, "fogEnd": 420, "exposure": 1},
        "ground": ("Sand", "#D6BC86"), "backdrop": ("WoodPlanks", "#8A6A3F")},
    2: {"light": {"color": "#C9CED4", "intensity": 0.75, "ambientColor": "#8D939A", "groundColor": "#5A5F63",
                  "skyColor": "#7D8893", "horizonColor": "#A3A9AF", "fogStart": 35, "fogEnd": 300, "exposure": 1.05},
        "ground": ("Concrete", "#8E9296"), "backdrop": ("Corrugated", "#3F6B45")},
    3: {"light": {"color": "#DCE8FF", "intensity": 1, "ambientColor": "#8EA3BE", "groundColor": "#8D9BAB",
                  "skyColor": "#4A78B0", "horizonColor": "#C9D6E3", "fogStart": 70, "fogEnd": 450, "exposure": 0.78},
        "ground": ("Snow", "#F6F8FA"), "backdrop": ("Ice", "#BFDDEA")},
    4: {"light": {"color": "#FFE6A8", "intensity": 0.9, "ambientColor": "#56633F", "groundColor": "#2C3620",
                  "skyColor": "#6C96BE", "horizonColor": "#A9C0A2", "fogStart": 25, "fogEnd": 260, "exposure": 1},
        "ground": ("Ground", "#5E5238"), "backdrop": ("Leaves", "#3B6B2C")},
}


def renderer(color, mesh="Box", texture=None):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if texture:
        r["texture"] = SURFACES + texture
    return r


def thing(name, position, scale, color, mesh="Box", texture=None, tag=None):
    o = {"name": name, "position": list(position), "scale": list(scale), "components": [renderer(color, mesh, texture)]}
    if tag:
        o["tag"] = tag
    return o


def figure(name, x, z, accent):
    c = COLORS
    # Capsules are 1 x 2 x 1 and spheres 1 across, at their centres.
    parts = [
        thing("LeftLeg", (-0.1, 0.45, 0), (0.15, 0.45, 0.15), c["pants"], "Capsule"),
        thing("RightLeg", (0.1, 0.45, 0), (0.15, 0.45, 0.15), c["pants"], "Capsule"),
        thing("Hips", (0, 0.95, 0), (0.34, 0.2, 0.22), c["pants"]),
        thing("Chest", (0, 1.3, 0), (0.38, 0.5, 0.24), c["uniform"]),
        thing("Vest", (0, 1.3, 0), (0.4, 0.3, 0.28), c["vest"]),
        thing("LeftArm", (-0.25, 1.25, 0), (0.11, 0.3, 0.11), c["uniform"], "Capsule"),
        thing("RightArm", (0.25, 1.25, 0), (0.11, 0.3, 0.11), c["uniform"], "Capsule"),
        thing("Head", (0, 1.67, 0), (0.22, 0.24, 0.23), c["skin"], "Sphere"),
        thing("Helmet", (0, 1.72, 0), (0.28, 0.2, 0.3), c["gear"], "Sphere"),
    ]
    o = {"name": name, "position": [x, 0, z], "rotation": [0, 180, 0], "children": parts}
    if accent:
        o["components"] = [{"type": "RenderAccent", "rimColor": RIM}]
    return o


def struck(name, tag, x, texture, color, surface_z=6.0):
    """A block facing the camera with three impacts on its face and one on the ground before it."""
    block = thing(name, (x, 0.6, surface_z + 0.25), (1.0, 1.2, 0.5), color, texture=texture, tag=tag)
    face = surface_z - 0.001
    marks = [{"name": f"{name}Impact{i}", "position": [x + dx, y, face],
              "components": [{"type": "ImpactMark", "surface": tag}]}
             for i, (dx, y) in enumerate([(-0.2, 0.85), (0.15, 0.6), (-0.05, 0.3)])]
    # Forward down, into the ground.
    marks.append({"name": f"{name}GroundImpact", "position": [x, 0.0, surface_z - 1.0], "rotation": [90, 0, 0],
                  "components": [{"type": "ImpactMark", "surface": "Untagged"}]})
    return [block] + marks


def scene(n):
    m = MAPS[n]
    light = {"type": "Light", **m["light"]}
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": list(EYE),
         "components": [{"type": "Camera", "fieldOfView": FIELD_OF_VIEW, "nearClipPlane": 0.1, "farClipPlane": 600,
                         "clearFlags": "Skybox"}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [light]},
        thing("Ground", (0, 0, 100), (40, 1, 40), m["ground"][1], "Plane", m["ground"][0]),
        thing("Backdrop", (0, 3, 104), (14, 6, 1), m["backdrop"][1], texture=m["backdrop"][0]),
        figure("PlainFigure", *FIGURES["plain"], accent=False),
        figure("AccentFigure", *FIGURES["accent"], accent=True),
        *struck("Crate", "Wood", -1.6, "WoodPlanks", "#8A6A3F"),
        *struck("Sheet", "Iron", 0.0, "Corrugated", "#7A7F84"),
        *struck("IceBlock", "IceWall", 1.6, "Ice", "#BFDDEA"),
        thing("Wall", (4.5, 1.5, 9), (0.4, 3, 6), "#9C8E7C", texture="Concrete"),
        {"name": "Blast", "position": [3.6, 0.4, 8.0],
         "components": [{"type": "PointLight", "color": "#FFB060", "intensity": 2.5, "range": 9, "duration": 1000}]},
    ]
    return {"objects": objects}


def main():
    for n in MAPS:
        path = os.path.join(DATA, "Scenes", f"EffectsTest{n}.json")
        # One object a line.
        objects = scene(n)["objects"]
        with open(path, "w", encoding="utf-8") as f:
            f.write('{"objects": [\n' + ",\n".join("  " + json.dumps(o) for o in objects) + "\n]}\n")
        print(path)


if __name__ == "__main__":
    main()
