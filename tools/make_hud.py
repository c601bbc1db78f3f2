#!/usr/bin/env python3
"""Writes the mission HUD window (UIInterface/GamePlane) and the item view of its weapon choice
(Game/WeaponChooseItemInGame) under data/.

Run from anywhere: tools/make_hud.py [data-dir]. The output is committed; a build needs no generator.
Layout is in the 1334 x 750 reference units of the canvas scaler.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

from uidata import *  # noqa: F401,F403  (rect, obj, image, text, shadow, ...)


def value_text(name, value, size=30, pos=(0, 0), box=(200, 50), anchor=CENTER, align="MiddleCenter", color="#FFFFFF",
               pivot=(0.5, 0.5), formats=None):
    """A text the HUD writes; `formats` gives its localized format when the code fills one in."""
    comps = [rect(box, pos, anchor, pivot=pivot), text(value, size, color, align, raycastTarget=False), shadow()]
    if formats:
        comps.append(localized(*formats))
    return obj(name, comps)


# A dark rim around the on-screen controls keeps them readable over snow and sky.
def control_outline():
    return {"type": "Outline", "effectColor": [0, 0, 0, 0.55], "effectDistance": [2, 2]}


# The play's own buttons: the d-pad's focus does not stop on them (a pad has buttons of its own
# for them, and the arrows walk), only on the windows over the play.
PLAY_BUTTON = {"type": "Button", "navigation": "None"}


def icon_button(name, sprite, pos, box, anchor, extra=(), children=None):
    comps = [rect(box, pos, anchor), image(sprite, preserveAspect=True), control_outline(), dict(PLAY_BUTTON)]
    comps.extend(extra)
    return obj(name, comps, children)


def write(path, data):
    full = os.path.join(DATA, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)
        f.write("\n")


T_HEADSHOT = ("HEADSHOT!", "爆头！", "爆頭！", "ヘッドショット！", "TIRO NA CABEÇA!")
T_REVIVE_ASK = ("Watch a video to fight on?", "观看视频原地复活？", "觀看影片原地復活？", "動画を見て復活しますか？",
                "Ver um vídeo para continuar?")
T_REVIVE = ("Revive", "复活", "復活", "復活", "Reviver")
T_USABLE = ("Your weapons", "可用武器", "可用武器", "使える武器", "Suas armas")
T_OTHERS = ("Other weapons", "其他武器", "其他武器", "その他の武器", "Outras armas")
T_CHOOSE = ("Choose a weapon", "选择武器", "選擇武器", "武器を選ぶ", "Escolha uma arma")
T_ENEMIES = ("Enemies", "敌人", "敵人", "敵", "Inimigos")
# Formats the HUD fills in: {0} is the number.
T_KILL_REWARD = ("+{0} Coins", "+{0} 金币", "+{0} 金幣", "+{0} コイン", "+{0} moedas")
T_ENEMY_HP = ("HP: {0}%", "生命：{0}%", "生命：{0}%", "体力：{0}%", "Vida: {0}%")

RED = [0.85, 0.12, 0.1, 1]


def top_bar():
    """The clock and the enemies left (top centre), health (top left), pause (top right)."""
    clock = obj("TimeBox", [rect((220, 64), (0, -40), TOP), image("UI/Panel", [0, 0, 0, 0.45], imageType="Sliced",
                                                                     raycastTarget=False)], [
        value_text("Text_Time", "10:00", 40, box=(220, 64)),
    ])
    enemies = obj("EnemyBox", [rect((300, 48), (0, -100), TOP)], [
        label("Text_EnemyTitle", T_ENEMIES, 24, pos=(-75, 0), box=(140, 48), color="#FFD0C0", align="MiddleRight"),
        value_text("Text_EnemyInfo", "0 / 0", 32, pos=(75, 0), box=(140, 48), color="#FF8A70"),
    ])
    health = obj("HealthBox", [rect((360, 60), (30, -40), TOP_LEFT, pivot=(0, 0.5))], [
        obj("Image_Heart", [rect((52, 52), (26, 0), LEFT), image("UI/Heart", raycastTarget=False, preserveAspect=True)]),
        obj("Image_HPSliderBg", [rect((220, 26), (64, 0), LEFT, pivot=(0, 0.5)),
                                 image("UI/ProgressBarBg", imageType="Sliced", raycastTarget=False)], [
            obj("Image_HPSlider", [stretch(), image("UI/ProgressBarFill", RED, imageType="Filled", fillMethod="Horizontal",
                                                    fillOrigin=0, fillAmount=1, raycastTarget=False)]),
        ]),
        value_text("Text_Health", "100", 30, pos=(296, 0), box=(70, 50), anchor=LEFT, align="MiddleLeft", pivot=(0, 0.5)),
    ])
    pause = icon_button("Button_Pause", "UI/Pause", (-60, -50), (80, 80), TOP_RIGHT)
    # A round button like the others, so that its mark is not taken for the aiming crosshair; a
    # slash over it while the crosshair is off.
    crosshair_switch = icon_button("Button_CrossHairBtn", "UI/CrosshairSwitch", (60, -130), (72, 72), TOP_LEFT, children=[
        obj("Image_CrossHairOff", [rect((72, 72)), image("UI/SwitchOff", raycastTarget=False, preserveAspect=True)]),
    ])
    return [clock, enemies, health, pause, crosshair_switch]


def weapon_box():
    """The current weapon (right side): icon, name, ammunition; tapping it or the switch opens the choice."""
    # Above the zoom button, clear of it even at the top of its pulse.
    return obj("WeaponBox", [rect((300, 160), (-40, 110), RIGHT, pivot=(1, 0.5))], [
        obj("Button_ChangeWeapon2", [rect((300, 160)), image("UI/Panel", [0, 0, 0, 0.35], imageType="Sliced"),
                                     dict(PLAY_BUTTON)], [
            value_text("Text_Bullet", "", 26, pos=(-35, 56), box=(210, 36), align="MiddleRight"),
            obj("Image_Weapon", [rect((210, 70), (-35, 2)), image(preserveAspect=True, raycastTarget=False)]),
            value_text("Text_WeaponName", "", 24, pos=(-35, -56), box=(210, 32), color="#E0E6EE"),
        ]),
        icon_button("Button_ChangeWeapon", "UI/WeaponSwitch", (108, 0), (64, 64), CENTER),
    ])


def touch_controls():
    """The movement joystick (bottom left), the look pad (right half) and the fire, grenade and zoom buttons."""
    look = obj("LookPad", [rect((0, 0), anchor=(0.4, 0), anchor_max=(1, 0.8)), image(color=[1, 1, 1, 0]),
                           {"type": "TouchPad", "horizontalAxis": "Mouse X", "verticalAxis": "Mouse Y"},
                           {"type": "LookController"}])
    walk = obj("WalkController", [rect((240, 240), (180, 170), BOTTOM_LEFT), image("UI/JoystickBase"), control_outline(),
                                  {"type": "Joystick", "horizontalAxis": "Horizontal", "verticalAxis": "Vertical",
                                   "radius": 90},
                                  {"type": "InputController"}], [
        obj("Knob", [rect((110, 110)), image("UI/JoystickKnob", raycastTarget=False), control_outline()]),
    ])
    attack = obj("Attack", [rect((170, 170), (-150, 150), BOTTOM_RIGHT), image("UI/FireButton", preserveAspect=True),
                            control_outline(), {"type": "TouchButton"}, {"type": "ButtonIntoLookPad"}])
    grenade = icon_button("Button_GrenadeBtn", "UI/GrenadeButton", (-320, 100), (100, 100), BOTTOM_RIGHT, children=[
        value_text("Text_GrenadeNum", "0", 26, pos=(34, -34), box=(60, 36), color="#FFE27A"),
    ])
    zoom = obj("Button_Zoom", [rect((110, 110), (-150, 330), BOTTOM_RIGHT), image("UI/Zoom", preserveAspect=True),
                               control_outline(), dict(PLAY_BUTTON),
                               {"type": "TweenAnimation", "animationType": "Scale", "endValue": 1.15, "duration": 0.5,
                                "loops": -1, "loopType": "Yoyo", "ease": "InOutSine", "autoPlay": False},
                               {"type": "WeaponZoomBtn", "animationDuration": 1}])
    return [look, walk, attack, grenade, zoom]


def scope_overlay():
    """The scope picture, twice as wide as the screen is high, with black frames beyond its circle."""
    black = [0, 0, 0, 1]

    def frame(name, anchor, anchor_max, pivot, size):
        return obj(name, [rect(size, (0, 0), anchor, anchor_max, pivot), image("UI/WhiteSquare", black, raycastTarget=False)])

    return obj("ScopeOverlay", [rect((1500, 750)), image("UI/ScopeOverlay", raycastTarget=False, preserveAspect=True),
                                {"type": "WeaponZoom"}], [
        frame("Image_Left", (0, 0), (0.25, 1), (1, 0.5), (2000, 2000)),
        frame("Image_Right", (0.75, 0), (1, 1), (0, 0.5), (2000, 2000)),
        frame("Image_Top", (0.25, 1), (0.75, 1), (0.5, 0), (0, 2000)),
        frame("Image_Bottom", (0.25, 0), (0.75, 0), (0.5, 1), (0, 2000)),
    ])


def crosshair():
    return obj("CrossHair", [rect((64, 64))], [
        obj("Image_CrossHair", [rect((56, 56)), image("UI/Crosshair", raycastTarget=False)]),
        obj("Text_CrossHairHp", [rect((200, 36), (0, -52)), text("", 24, "#FF6E5A", raycastTarget=False), shadow(),
                                 localized(*T_ENEMY_HP), {"type": "CrossHairHp"}]),
    ])


def headshot_banner():
    """Below the crosshair: above it is the coins' way up."""
    return obj("Image_Headshot", [rect((420, 90), (0, -150)), image("UI/Panel", [0.6, 0.05, 0.05, 0.8], imageType="Sliced",
                                                                    raycastTarget=False),
                                  {"type": "TweenAnimation", "animationType": "Scale", "endValue": 1.25, "duration": 0.25,
                                   "loops": 2, "loopType": "Yoyo", "ease": "OutQuad", "autoPlay": False}], [
        label("Text_Headshot", T_HEADSHOT, 48, box=(420, 90), color="#FFE27A"),
    ], active=False)


def kill_reward():
    """The coins of a kill rise left of the crosshair, between the walk stick and the health bar,
    and fade out on the way (local heights of the HUD), before the health bar and the top edge."""
    return obj("KillReward", [rect((200, 44), (-260, -40)), {"type": "CanvasGroup", "blocksRaycasts": False},
                              {"type": "KillRewardItem", "doMoveTime": 3, "fadeFromHeight": 120, "fadeToHeight": 250}], [
        obj("Image_Coin", [rect((32, 32), (-82, 0)), image("UI/Coin", raycastTarget=False)]),
        value_text("Text_KillRewardNum", "+0", 26, pos=(18, 0), box=(164, 44), color="#FFE27A", align="MiddleLeft",
                   formats=T_KILL_REWARD),
    ], active=False)


def revival_plane():
    return obj("RevivalPlane", [stretch(), image(color=[0, 0, 0, 0.5])], [
        obj("RevivalBox", [rect((560, 360)), image("UI/Panel", [0.13, 0.16, 0.2, 0.96], imageType="Sliced")], [
            label("Text_RevivalAsk", T_REVIVE_ASK, 32, pos=(0, 130), box=(520, 60)),
            obj("Image_RevivalBg", [rect((150, 150), (0, 10)), image("UI/JoystickBase", [1, 1, 1, 0.3], raycastTarget=False)], [
                obj("Image_RevivalPlaying", [stretch(), image("UI/JoystickKnob", [0.3, 0.85, 0.4, 1], imageType="Filled",
                                                              fillMethod="Radial360", fillOrigin=2, fillAmount=1,
                                                              raycastTarget=False)]),
            ]),
            obj("Button_Revival", [rect((280, 84), (0, -120)), image("UI/ButtonGreen", imageType="Sliced"), {"type": "Button"}], [
                label("Text_Revival", T_REVIVE, 34, box=(280, 84)),
            ]),
        ]),
    ], active=False)


def weapon_choice():
    def grid(name, pos):
        return obj(name, [rect((1000, 190), pos), {"type": "GridLayoutGroup", "cellSize": [180, 120], "spacing": [14, 14],
                                                     "constraint": "FixedColumnCount", "constraintCount": 5,
                                                     "childAlignment": "UpperLeft", "padding": [0, 0, 0, 0]}])

    return obj("WeaponChooseInGame", [stretch(), image(color=[0, 0, 0, 0.6]), {"type": "WeaponChooseInGame"}], [
        obj("Image_ChooseBg", [rect((1060, 620)), image("UI/Panel", [0.13, 0.16, 0.2, 0.95], imageType="Sliced",
                                                           raycastTarget=False)]),
        label("Text_ChooseTitle", T_CHOOSE, 38, pos=(0, 270), box=(600, 60)),
        label("Text_Usable", T_USABLE, 28, pos=(-360, 215), box=(300, 44), color="#9FE8A8"),
        grid("GridLayOutGroup", (0, 100)),
        label("Text_Others", T_OTHERS, 28, pos=(-360, -30), box=(300, 44), color="#B0B8C2"),
        grid("GridLayOutGroup_Unowned", (0, -150)),
    ], active=False)


def game_plane():
    children = [
        obj("Image_Hurt", [stretch(), image("UI/HurtVignette", raycastTarget=False)], active=False),
        scope_overlay(),
    ]
    children += touch_controls()
    children += [crosshair(), headshot_banner()]
    children += top_bar()
    children += [weapon_box(), kill_reward(), revival_plane(), weapon_choice()]
    # The desktop player's keys and mouse join the on-screen controls, and so does a gamepad's sticks.
    return obj("GamePlane", [stretch(), {"type": "GamePlane"}, {"type": "KeyboardMouseInput"},
                             {"type": "MouseLook"}, {"type": "GamepadInput"}], children)


def weapon_choose_item():
    return obj("WeaponChooseItemInGame", [rect((180, 120)), image("UI/Panel", [0.22, 0.26, 0.32, 1], imageType="Sliced"),
                                          {"type": "Button"},
                                          {"type": "WeaponChooseItemInGame", "_unOwnedColor": [0.45, 0.45, 0.45, 1]}], [
        obj("Image_Weapon", [rect((150, 70), (0, 14)), image(preserveAspect=True, raycastTarget=False)]),
        obj("Text_WeaponName", [rect((170, 32), (0, -40)), text("", 22, raycastTarget=False), shadow()]),
    ])


write("UIInterface/GamePlane.json", game_plane())
write("Game/WeaponChooseItemInGame.json", weapon_choose_item())
