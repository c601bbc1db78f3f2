#!/usr/bin/env python3
"""Writes the UI scenes and window templates of the menus under data/.

Run from anywhere: tools/make_ui.py [data-dir]. The output is committed; a build needs no generator.
Layout is in the 1334 x 750 reference units of the canvas scaler.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

from uidata import UI_LAYER, canvas, image, label, obj, rect, stretch, text  # noqa: E402
from uidata import write as write_data  # noqa: E402
from windows import controls, leaderboard, luckdraw, mapchoose, profile, promotion, rate, result, settings, shop, signin  # noqa: E402

# Each window module, by the screen it makes; add a new one here.
WINDOWS = [settings, controls, mapchoose, profile, shop, signin, luckdraw, result, leaderboard, rate, promotion]


def write(path, data):
    write_data(DATA, path, data)


T_TITLE = ("LONGSHOT", "远射", "遠射", "ロングショット", "LONGSHOT")
T_SUB = ("Sniper missions", "狙击任务", "狙擊任務", "狙撃ミッション", "Missões de atirador")


def splash_scene():
    return {"objects": [
        canvas("SplashCanvas", 0, children=[
            obj("Background", [stretch(), image("UI/SplashBackground", raycastTarget=False)]),
            label("Text_Title", T_TITLE, 110, pos=(0, 150), box=(1100, 160)),
            label("Text_Subtitle", T_SUB, 40, pos=(0, 50), box=(900, 60), color="#FFE7B0"),
            obj("Splash", [stretch(), {"type": "Splash"}]),
        ]),
    ]}


def start_scene():
    ui_root = obj("UIRoot", [{"type": "UIMainController"}, {"type": "GameUtility"}, {"type": "AudioManager"},
                             {"type": "WeaponManager"}], [
        obj("UICameraBack", [{"type": "Camera", "depth": 0, "cullingMask": (1 << UI_LAYER) | (1 << 18),
                               "clearFlags": "SolidColor", "backgroundColor": [0.08, 0.1, 0.14, 1]}]),
        obj("UICameraFront", [{"type": "Camera", "depth": 1, "cullingMask": 1 << UI_LAYER, "clearFlags": "Depth"}]),
        obj("AudioSource_Music", [{"type": "AudioSource", "loop": True, "playOnAwake": False}]),
        obj("AudioSource_Sound", [{"type": "AudioSource", "playOnAwake": False}]),
    ])
    # The main menu is drawn by the back camera, under every window.
    menu = canvas("MenuCanvas", 0, [{"type": "UIAdaptation"}], camera="UIRoot/UICameraBack", mode="ScreenSpaceCamera", children=[
        {"template": "UIInterface/MapChoosePlane", "name": "MapChoosePlane"},
    ])

    layers = [
        canvas("UIRootBack", 10, [{"type": "GameUIRoot"}], camera="UIRoot/UICameraBack", mode="ScreenSpaceCamera"),
        canvas("UIRootFront", 20, [{"type": "GameUIRoot"}], camera="UIRoot/UICameraFront"),
        canvas("UIRootHelp", 30, [{"type": "GameUIRoot"}]),
    ]
    return {"objects": [ui_root, menu] + layers}


def window_panel():
    # Inactive until a layer takes it; its dimmed background keeps touches off what is behind.
    return obj("UIWindowPanel", [stretch(), image(color=[0, 0, 0, 0.55]), {"type": "UIWindowPanel"}], active=False)


def tips():
    return obj("Tips", [rect((720, 110), (0, 120)), image("UI/Panel", color=[0, 0, 0, 0.75], imageType="Sliced"),
                        {"type": "Tips"}], [
        obj("Text_Content", [stretch(), text("", 32)]),
    ])


write("Scenes/Splash.json", splash_scene())
write("Scenes/Start.json", start_scene())
write("UIInterface/Common/UIWindowPanel.json", window_panel())
write("UIInterface/Common/Tips.json", tips())
for module in WINDOWS:
    for path, template in module.TEMPLATES.items():
        write(path, template)
