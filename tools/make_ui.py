#!/usr/bin/env python3
"""Writes the UI scenes and window templates of the menus under data/.

Run from anywhere: tools/make_ui.py [data-dir]. The output is committed; a build needs no generator.
Layout is in the 1334 x 750 reference units of the canvas scaler.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

from uidata import UI_LAYER, image, localized, obj, rect, stretch, text  # noqa: E402
from uidata import write as write_data  # noqa: E402


def label(name, texts, size=32, pos=(0, 0), box=(300, 60), color="#FFFFFF"):
    return obj(name, [rect(box, pos), text(texts[0], size, color, raycastTarget=False), localized(*texts),
                      {"type": "Shadow", "effectColor": [0, 0, 0, 0.6], "effectDistance": [2, -2]}])


def button(name, pos, box, texts, sprite="UI/ButtonBlue", extra=None, size=30):
    comps = [rect(box, pos), image(sprite, imageType="Sliced"), {"type": "Button"}]
    if extra:
        comps.append(extra)
    children = [label("Text_" + name, texts, size, box=box)] if texts else []
    return obj(name, comps, children)


def canvas(name, order, components=(), children=None, camera=None, mode="ScreenSpaceOverlay"):
    c = {"type": "Canvas", "sortingOrder": order}
    if camera:
        c["renderMode"] = mode
        c["worldCamera"] = camera
    comps = [rect(), c, {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                            "referenceResolution": [1334, 750], "matchWidthOrHeight": 0}]
    comps.extend(components)
    return obj(name, comps, children)


def write(path, data):
    write_data(DATA, path, data)


T_SETTINGS = ("Settings", "设置", "設定", "設定", "Configurações")
T_QUIT = ("Quit", "退出", "退出", "終了", "Sair")
T_CLOSE = ("Close", "关闭", "關閉", "閉じる", "Fechar")
T_MUSIC = ("Music", "音乐", "音樂", "音楽", "Música")
T_SOUND = ("Sound", "音效", "音效", "効果音", "Som")
T_SENS = ("Look sensitivity", "视角灵敏度", "視角靈敏度", "視点感度", "Sensibilidade")
T_RELOAD = ("Restart", "重新开始", "重新開始", "やり直す", "Reiniciar")
T_MENU = ("Main menu", "主菜单", "主選單", "メインメニュー", "Menu principal")
T_MORE = ("More games", "更多游戏", "更多遊戲", "他のゲーム", "Mais jogos")
T_LEAVE = ("Leave game", "离开游戏", "離開遊戲", "ゲームを終了", "Sair do jogo")
T_ASK = ("Leave the battlefield?", "确定要离开战场吗？", "確定要離開戰場嗎？", "戦場を離れますか？", "Deixar o campo de batalha?")
T_YES = ("Leave", "离开", "離開", "離れる", "Sair")
T_NO = ("Keep fighting", "继续战斗", "繼續戰鬥", "戦い続ける", "Continuar lutando")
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
    # The menu itself is drawn by the back camera, under every window.
    menu = canvas("MenuCanvas", 0, [{"type": "UIAdaptation"}], camera="UIRoot/UICameraBack", mode="ScreenSpaceCamera", children=[
        obj("Background", [stretch(), image("UI/SplashBackground", color=[0.75, 0.75, 0.8, 1], raycastTarget=False)]),
        label("Text_Title", T_TITLE, 90, pos=(0, 230), box=(1000, 130)),
        button("Button_Setting", (-180, -220), (300, 96), T_SETTINGS,
               extra={"type": "UIStackButton", "action": "Push", "window": "Setting"}),
        button("Button_Quit", (180, -220), (300, 96), T_QUIT, sprite="UI/ButtonGreen",
               extra={"type": "UIStackButton", "action": "HttpPush", "window": "QuitGame"}),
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


def switch(name, mark, pos, texts):
    return obj(name + "Row", [rect((560, 80), pos)], [
        label("Text_" + name, texts, 32, pos=(-130, 0), box=(280, 60)),
        obj(name, [rect((140, 64), (170, 0)), image("UI/ButtonGreen", imageType="Sliced"), {"type": "Button"}], [
            obj(mark, [rect((60, 56), (-26, 0)), image("UI/JoystickKnob")]),
        ]),
    ])


def setting_window():
    return obj("Setting", [rect((760, 620)), image("UI/Panel", color=[0.13, 0.16, 0.2, 0.96], imageType="Sliced"),
                           {"type": "Setting", "_onBgSprite": "UI/ButtonGreen", "_offBgSprite": "GraySprite"}], [
        label("Text_Title", T_SETTINGS, 44, pos=(0, 250), box=(500, 70)),
        obj("Button_Close", [rect((72, 72), (330, 260)), image("UI/ButtonBlue", imageType="Sliced"), {"type": "Button"}], [
            obj("Text_Close", [rect((72, 72)), text("X", 40, raycastTarget=False)]),
        ]),
        switch("Button_Music", "Checkmark_Music", (0, 150), T_MUSIC),
        switch("Button_Sound", "Checkmark_Sound", (0, 60), T_SOUND),
        obj("SensivityRow", [rect((600, 90), (0, -40))], [
            label("Text_Sensivity", T_SENS, 28, pos=(-170, 0), box=(260, 60)),
            obj("Slider_Sensivity", [rect((300, 32), (110, 0)), image("UI/ProgressBarBg", imageType="Sliced"),
                                     {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.2,
                                      "fillRect": "SensivityRow/Slider_Sensivity/Fill",
                                      "handleRect": "SensivityRow/Slider_Sensivity/Handle"},
                                     {"type": "SensivitySlider"}], [
                obj("Fill", [rect((0, 0), anchor=(0, 0), anchor_max=(0.2, 1)), image("UI/ProgressBarFill", imageType="Sliced")]),
                obj("Handle", [rect((40, 48), anchor=(0.2, 0.5)), image("UI/JoystickKnob")]),
                obj("Text_SetValue", [rect((80, 40), (200, 0)), text("20", 28)]),
            ]),
        ]),
        button("Button_Reload", (-170, -170), (300, 84), T_RELOAD),
        button("Button_BackMainIn", (170, -170), (300, 84), T_MENU, sprite="UI/ButtonGreen"),
        button("Button_MoreGame", (-170, -170), (300, 84), T_MORE),
        button("Button_QuitGame", (170, -170), (300, 84), T_LEAVE, sprite="UI/ButtonGreen"),
        obj("Text_Version", [rect((300, 40), (0, -270)), text("", 22, "#9AA4B0")]),
    ])


def quit_layout(name, pos, leave, stay):
    return obj(name, [rect((700, 300), pos), image("UI/Panel", color=[0.13, 0.16, 0.2, 0.97], imageType="Sliced")], [
        label("Text_Ask", T_ASK, 38, pos=(0, 70), box=(640, 80)),
        button(leave, (-160, -70), (280, 88), T_YES, sprite="UI/ButtonGreen"),
        button(stay, (160, -70), (280, 88), T_NO),
    ])


def quit_window():
    return obj("QuitGame", [stretch(), {"type": "QuitGame"}], [
        quit_layout("Image_MiddleContent", (0, 0), "Button_LeaveGame", "Button_ContinuePlay"),
        quit_layout("Image_DownContent", (0, -200), "Button_DownLeaveGame", "Button_DownContinuePlay"),
    ])


def loading_window():
    return obj("Loading", [stretch(), {"type": "LoadingGame"}], [
        obj("Image_BigImg", [stretch(), image("UI/LoadingBackground", raycastTarget=False)]),
        obj("Image_SliderBg", [rect((900, 36), (0, -280)), image("UI/ProgressBarBg", imageType="Sliced")], [
            obj("Image_SliderContent", [stretch(), image("UI/ProgressBarFill", imageType="Filled", fillMethod="Horizontal",
                                                         fillOrigin=0, fillAmount=0)]),
        ]),
        obj("Text_Tips", [rect((1100, 80), (0, -220)), text("", 30, "#FFFFFF")]),
    ])


def tips():
    return obj("Tips", [rect((720, 110), (0, 120)), image("UI/Panel", color=[0, 0, 0, 0.75], imageType="Sliced"),
                        {"type": "Tips"}], [
        obj("Text_Content", [stretch(), text("", 32)]),
    ])


write("Scenes/Splash.json", splash_scene())
write("Scenes/Start.json", start_scene())
write("UIInterface/Common/UIWindowPanel.json", window_panel())
write("UIInterface/Common/Tips.json", tips())
write("UIInterface/Setting.json", setting_window())
write("UIInterface/QuitGame.json", quit_window())
write("UIInterface/Loading.json", loading_window())
