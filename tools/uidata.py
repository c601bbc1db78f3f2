"""Small builders of UI objects for the data generators (make_ui.py, make_hud.py): the JSON of
rect transforms, images, texts and objects, in the 1334 x 750 reference units of the canvas scaler."""
import json
import os

UI_LAYER = 5

TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
LEFT, CENTER, RIGHT = (0, 0.5), (0.5, 0.5), (1, 0.5)
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 0), (0.5, 0), (1, 0)


def rect(size=None, pos=(0, 0), anchor=CENTER, anchor_max=None, pivot=(0.5, 0.5)):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "pivot": list(pivot), "anchoredPosition": list(pos)}
    r["sizeDelta"] = list(size) if size is not None else [0, 0]
    return r


def stretch():
    return rect(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1))


def obj(name, components, children=None, active=None):
    o = {"name": name, "layer": UI_LAYER, "components": components}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def image(sprite=None, color=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c.update(extra)
    return c


def text(value, size=32, color="#FFFFFF", align="MiddleCenter", **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}
    c.update(extra)
    return c


def shadow():
    return {"type": "Shadow", "effectColor": [0, 0, 0, 0.6], "effectDistance": [2, -2]}


def localized(en, zh, tw, ja, pt):
    return {"type": "LocalizedText",
            "texts": {"English": en, "Chinese": zh, "ChineseTraditional": tw, "Japanese": ja, "Portuguese": pt}}


def write(data_dir, path, data):
    full = os.path.join(data_dir, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)
        f.write("\n")
