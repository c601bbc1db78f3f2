"""The lucky-draw window: a ring of eight prize slots around the spin button."""
import math

from uidata import close_button, image, label, obj, rect, shadow, stretch, text, value_text
from windows.signin import reward_panel

T_TITLE = ("Lucky wheel", "幸运转盘", "幸運轉盤", "ラッキールーレット", "Roda da sorte")
T_TAB = ("Prize wheel", "奖品转盘", "獎品轉盤", "賞品ルーレット", "Roda de prêmios")
T_FREE = ("FREE", "免费", "免費", "無料", "GRÁTIS")
T_SPIN = ("Spin", "抽奖", "抽獎", "回す", "Girar")
T_HINT = ("One free spin every day. Watch a video for another spin.",
          "每天免费抽奖一次。观看视频可再抽一次。",
          "每天免費抽獎一次。觀看影片可再抽一次。",
          "毎日1回無料。動画を見るともう1回回せます。",
          "Um giro grátis por dia. Assista a um vídeo para girar de novo.")

NORMAL = "#2E3A4C"
SELECTED = "#F2C14E"
RADIUS = 215
SLOT = 130

# The prize table, clockwise from the top: gift type, amount, weight, weapon. A weapon prize the
# player owns is left out of the draw (the player owns every weapon, so the AWM slot shows what
# the wheel could hold but is never drawn).
PRIZES = [
    ("Coin", 100, 20, None),
    ("Grenade", 2, 15, None),
    ("Coin", 200, 15, None),
    ("Gun", 0, 5, "AWM"),
    ("Coin", 500, 8, None),
    ("Grenade", 5, 10, None),
    ("Coin", 50, 22, None),
    ("Coin", 1000, 5, None),
]


def slot(index, gift, amount, weight, weapon):
    angle = math.radians(90 - 45 * index)
    pos = (round(RADIUS * math.cos(angle)), round(RADIUS * math.sin(angle)))
    item = {"type": "LuckDrawItem", "itemIndex": index, "drawWeight": weight, "giftType": gift,
            "rewardNum": amount, "_selectedColor": SELECTED, "_normalColor": NORMAL}
    if weapon:
        item["_rewardWeaponItem"] = "Data/" + weapon
        icon, caption, icon_box = "Icons/Weapons/" + weapon, weapon, (110, 55)
    else:
        icon, caption, icon_box = "SignIn/RewardType/" + gift, "X%d" % amount, (72, 72)
    return obj("LuckDrawItem%d" % index, [rect((SLOT, SLOT), pos),
                                          image("UI/Panel", color=NORMAL, imageType="Sliced", raycastTarget=False),
                                          item], [
        obj("Image_Icon", [rect(icon_box, (0, 14)), image(icon, preserveAspect=True, raycastTarget=False)]),
        value_text("Text_Num", caption, 26, pos=(0, -40), box=(124, 36), color="#FFFFFF"),
        obj("Image_SelectedFrame", [rect((14, 14), anchor=(0, 0), anchor_max=(1, 1)),
                                    image("UI/RewardFrame", raycastTarget=False)], active=False),
    ])


def spin_button():
    return obj("Button_LuckDraw", [rect((180, 180)), image("UI/ButtonGreen", imageType="Sliced"), {"type": "Button"}], [
        label("Text_Content", T_FREE, 42, box=(170, 70), color="#FFFFFF"),
        obj("Image_Watch", [rect((170, 170))], [
            obj("Image_Video", [rect((72, 72), (0, 26)), image("UI/Video", raycastTarget=False)]),
            label("Text_Spin", T_SPIN, 34, pos=(0, -40), box=(170, 50)),
        ], active=False),
    ])


def tab_button():
    caption = obj("Text_Common", [rect((240, 64)), text(T_TAB[0], 28, raycastTarget=False),
                                  {"type": "LocalizedText", "texts": dict(zip(
                                      ("English", "Chinese", "ChineseTraditional", "Japanese", "Portuguese"), T_TAB))},
                                  {"type": "Outline", "effectColor": [0, 0, 0, 0.6], "effectDistance": [1.5, -1.5]}])
    return obj("Button_Common", [rect((250, 70), (-420, 200)), image("UI/ButtonBlue", imageType="Sliced"),
                                 {"type": "Button"}], [caption])


def luck_draw_window():
    wheel = obj("CommonLuckDraw", [rect((620, 620), (0, -35)), {"type": "LuckDraw"}], [
        obj("Image_Wheel", [rect((600, 600)), image("UI/Wheel", raycastTarget=False)]),
        obj("ItemParent", [stretch()], [slot(i, *p) for i, p in enumerate(PRIZES)]),
        spin_button(),
    ])
    return obj("LuckDrawPlane", [stretch(), {"type": "LuckDrawPlane", "_selectedBtnColor": "#F2C14E",
                                             "_selectedTxtColor": "#3A2A08",
                                             "_luckDrawClip": "Sounds/LuckDraw_Tick",
                                             "_luckDrawSuccessClip": "Sounds/LuckDraw_Win"}], [
        obj("Image_BG", [rect((1160, 700)), image("UI/Panel", color=[0.13, 0.16, 0.2, 0.97], imageType="Sliced"),
                         {"type": "AudioSource", "playOnAwake": False},
                         {"type": "AudioVolumeRunTimeManager"}]),
        label("Text_Title", T_TITLE, 46, pos=(0, 305), box=(700, 70), color="#FFE27A"),
        close_button(pos=(540, 310)),
        tab_button(),
        label("Text_Hint", T_HINT, 26, pos=(430, 0), box=(250, 300), color="#C8D0DA"),
        wheel,
        reward_panel(),
    ])


TEMPLATES = {
    "UIInterface/LuckDrawPlane.json": luck_draw_window(),
}
