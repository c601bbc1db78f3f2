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


def label(name, texts, size=32, pos=(0, 0), box=(300, 60), color="#FFFFFF", anchor=CENTER, align="MiddleCenter"):
    """A fixed text in the five languages (texts: English, Chinese, Traditional, Japanese, Portuguese)."""
    return obj(name, [rect(box, pos, anchor), text(texts[0], size, color, align, raycastTarget=False),
                      localized(*texts), shadow()])


def value_text(name, value="", size=30, pos=(0, 0), box=(200, 50), color="#FFFFFF", anchor=CENTER, align="MiddleCenter"):
    """A text the code writes."""
    return obj(name, [rect(box, pos, anchor), text(value, size, color, align, raycastTarget=False), shadow()])


def button(name, pos, box, texts, sprite="UI/ButtonBlue", extra=None, size=30, anchor=CENTER, caption=None):
    """A button with an optional caption in the five languages; `caption` names the caption object."""
    comps = [rect(box, pos, anchor), image(sprite, imageType="Sliced"), {"type": "Button"}]
    if extra:
        comps.append(extra)
    children = [label(caption or "Text_" + name, texts, size, box=box)] if texts else []
    return obj(name, comps, children)


def close_button(name="Button_Close", pos=(0, 0), anchor=CENTER):
    return obj(name, [rect((72, 72), pos, anchor), image("UI/ButtonBlue", imageType="Sliced"), {"type": "Button"}], [
        obj("Text_Close", [rect((72, 72)), text("X", 40, raycastTarget=False)]),
    ])


def panel(name, size, pos=(0, 0), components=(), children=None, color=(0.13, 0.16, 0.2, 0.96), active=None):
    comps = [rect(size, pos), image("UI/Panel", color=list(color), imageType="Sliced")]
    comps.extend(components)
    return obj(name, comps, children, active)


def canvas(name, order, components=(), children=None, camera=None, mode="ScreenSpaceOverlay"):
    c = {"type": "Canvas", "sortingOrder": order}
    if camera:
        c["renderMode"] = mode
        c["worldCamera"] = camera
    comps = [rect(), c, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                            "referenceResolution": [1334, 750], "matchWidthOrHeight": 0}]
    comps.extend(components)
    return obj(name, comps, children)


def write(data_dir, path, data):
    full = os.path.join(data_dir, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)
        f.write("\n")
