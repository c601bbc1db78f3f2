#!/usr/bin/env python3
"""Writes the shop's turning weapon preview under data/:

    UIWeapon/<name>.json                      one preview model per weapon record of Data/, made
                                              from the boxes of its kit item (Kit/Items/<name>.json)
    3DModelCalmera/3DModelCalmera.json        the rig: a camera and a light that film the model
    RenderTexture/UIWeaponTexture.rendertexture the picture the rig's camera draws into

Run from anywhere: tools/make_previews.py [data-dir]. The output is committed.

A kit item's boxes are placed for the first-person view (off to the right, below the eye, pointing
along +Z). A preview model centres them on their bounds, scales them to a common size and turns
them side-on (muzzle to the right) under a "Pivot", so every weapon fills the camera's view alike.
The rig sits far from every map; only its camera draws the preview layer.
"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uidata import write  # noqa: E402

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

PREVIEW_LAYER = 19        # drawn by the rig's camera alone
TEXTURE = (1024, 512)     # the render target, 2:1 like the preview's picture in the shop
CAMERA_DISTANCE = 3.0     # metres in front of the model
CAMERA_FOV = 30           # vertical degrees: 1.6 m seen across at the model's distance
FIT_LENGTH = 2.3          # a weapon's length (its turning diameter) in metres
FIT_HEIGHT = 1.1          # and at most this tall


# A kit item's model is boxes; a weapon seen up close in the shop may use other shapes.
GRENADE = [
    {"position": [0, 0, 0], "size": [0.07, 0.085, 0.07], "color": "#55633C", "mesh": "Sphere"},
    {"position": [0, 0.046, 0], "size": [0.024, 0.022, 0.024], "color": "#4A4E55", "mesh": "Cylinder"},
    {"position": [0, 0.048, 0.016], "size": [0.012, 0.012, 0.05], "rotation": [-25, 0, 0], "color": "#8A9096"},
    {"position": [0, 0.05, -0.03], "size": [0.028, 0.004, 0.028], "rotation": [0, 0, 90], "color": "#B8BEC4",
     "mesh": "Cylinder"},
]
PREVIEW_SHAPES = {"Grenade": GRENADE}


def bounds(boxes):
    lo = [min(b["position"][i] - b["size"][i] / 2 for b in boxes) for i in range(3)]
    hi = [max(b["position"][i] + b["size"][i] / 2 for b in boxes) for i in range(3)]
    return lo, hi


def preview_model(name, boxes):
    lo, hi = bounds(boxes)
    centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
    length = max(hi[2] - lo[2], hi[0] - lo[0])
    scale = min(FIT_LENGTH / length, FIT_HEIGHT / (hi[1] - lo[1]))
    parts = []
    for i, b in enumerate(boxes):
        part = {"name": f"Part{i + 1}", "layer": PREVIEW_LAYER,
                "position": [round((b["position"][k] - centre[k]) * scale, 4) for k in range(3)],
                "scale": [round(b["size"][k] * scale, 4) for k in range(3)],
                "components": [{"type": "MeshRenderer", "mesh": b.get("mesh", "Box"), "color": b["color"]}]}
        if b.get("rotation"):
            part["rotation"] = b["rotation"]
        parts.append(part)
    return {"name": name, "layer": PREVIEW_LAYER, "components": [],
            "children": [{"name": "Pivot", "layer": PREVIEW_LAYER, "rotation": [0, 90, 0], "components": [],
                          "children": parts}]}


def rig():
    return {"name": "3DModelCalmera", "components": [], "children": [
        {"name": "Camera_UIWeapon", "position": [0, 0, -CAMERA_DISTANCE], "components": [
            {"type": "Camera", "fieldOfView": CAMERA_FOV, "nearClipPlane": 0.1, "farClipPlane": 20, "depth": -10,
             "cullingMask": 1 << PREVIEW_LAYER, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 0]}]},
        # Weaker than any map's sun, so in a mission the map keeps its own light.
        {"name": "Light_UIWeapon", "rotation": [35, 30, 0], "components": [
            {"type": "Light", "color": [1, 0.97, 0.92, 1], "intensity": 0.7, "ambientColor": [0.55, 0.57, 0.62, 1]}]},
    ]}


def main():
    written = 0
    for record_file in sorted(glob.glob(os.path.join(DATA, "Data", "*.json"))):
        with open(record_file, encoding="utf-8") as f:
            name = json.load(f)["type"]
        with open(os.path.join(DATA, "Kit", "Items", name + ".json"), encoding="utf-8") as f:
            boxes = json.load(f).get("model")
        boxes = PREVIEW_SHAPES.get(name, boxes)
        if not isinstance(boxes, list) or not boxes:
            raise SystemExit(f"Kit/Items/{name}.json: no model boxes to make the preview of {name} from")
        write(DATA, f"UIWeapon/{name}.json", preview_model(name, boxes))
        written += 1
    write(DATA, "3DModelCalmera/3DModelCalmera.json", rig())
    write(DATA, "RenderTexture/UIWeaponTexture.rendertexture", {"width": TEXTURE[0], "height": TEXTURE[1], "depth": 24})
    print(f"{written} preview models, the rig and the render texture written")


if __name__ == "__main__":
    main()
