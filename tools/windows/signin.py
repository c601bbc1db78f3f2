"""The daily sign-in window, and the reward panel and 3D preview it shares with the lucky draw."""
from uidata import close_button, image, label, obj, rect, stretch, text, value_text

T_SIGNIN = ("Daily sign-in", "每日签到", "每日簽到", "デイリーボーナス", "Login diário")
T_SIGNIN_TIP = ("Come back every day for a new reward!", "每天回来领取新奖励！", "每天回來領取新獎勵！",
                "毎日ログインして報酬をゲット！", "Volte todo dia para uma nova recompensa!")
T_GOT = ("You got", "恭喜获得", "恭喜獲得", "獲得しました", "Você ganhou")
T_TAP_CLOSE = ("Tap anywhere to close", "点击任意处关闭", "點擊任意處關閉", "タップして閉じる", "Toque para fechar")
T_WEAPON_DAY = ("New weapon or 10 grenades", "新武器或10颗手雷", "新武器或10顆手榴彈", "新しい武器か手榴弾10個",
                "Arma nova ou 10 granadas")

CARD_COLOR = "#3C4A5E"
TODAY_COLOR = "#E8A93A"

# The row of cards: day, gift type, amount. Day 7 is the weapon card: the first sign-in reward
# weapon the player lacks, or 10 grenades when every one is owned.
REWARDS = [
    (1, "Coin", 100),
    (2, "Grenade", 2),
    (3, "Coin", 200),
    (4, "Grenade", 3),
    (5, "Coin", 300),
    (6, "Grenade", 5),
    (7, "Gun", 10),
]
CARD = 230
# Days 1-4 on the top row, days 5 and 6 and the wide weapon card below.
POSITIONS = {1: (-375, 125), 2: (-125, 125), 3: (125, 125), 4: (375, 125), 5: (-375, -125), 6: (-125, -125)}
WEAPON_CARD = ((480, CARD), (250, -125))


def rotate_model(pos=(0, 0), size=(420, 210)):
    """The 3D preview: a RotateModel whose picture shows in "RawImage_UIWeapon"."""
    return obj("RotateModel", [rect(size, pos), {"type": "RotateModel"}], [
        obj("RawImage_UIWeapon", [stretch(), {"type": "RawImage"}]),
    ], active=False)


def reward_panel():
    """The reward panel "RecieveReward": pops open over a dimmed screen; tap anywhere to close."""
    return obj("RecieveReward", [stretch(), image(color=[0, 0, 0, 0.72])], [
        obj("DoAnimation", [rect((620, 430), (0, 30)), image("UI/Panel", color=[0.16, 0.2, 0.27, 0.98],
                                                              imageType="Sliced", raycastTarget=False)], [
            label("Text_Got", T_GOT, 44, pos=(0, 160), box=(560, 70), color="#FFE27A"),
            obj("shanxian1", [rect((380, 380), (0, 10)), image("UI/Shine", raycastTarget=False)], active=False),
            obj("Image_CoinImg", [rect((140, 140), (0, 20)), image("UI/Coin", raycastTarget=False)]),
            rotate_model((0, 20)),
            value_text("Text_RecievedNum", "X0", 52, pos=(0, -140), box=(560, 80), color="#FFFFFF"),
        ]),
        obj("Button_CloseGift", [stretch(), image(color=[0, 0, 0, 0]), {"type": "Button", "transition": "None"}], [
            label("Text_Close", T_TAP_CLOSE, 30, pos=(0, -300), box=(700, 50), color="#C8D0DA"),
        ]),
    ], active=False)


def card_parts(day_caption_box):
    """What every card has: the caption, the collected mark and the frame of today's card."""
    return [
        value_text("Text_DayNun", "DAY1", 32, pos=(0, 86), box=day_caption_box, color="#FFFFFF"),
        # Shaped like the card, so that its rounded corners stay rounded once collected.
        obj("Image_AlreadyRecieved", [stretch(), image("UI/Panel", color=[0, 0, 0, 0.55], imageType="Sliced",
                                                       raycastTarget=False)], [
            obj("Image_Check", [rect((96, 96)), image("UI/CheckMark", raycastTarget=False)]),
        ], active=False),
        obj("Image_Selected", [rect((16, 16), anchor=(0, 0), anchor_max=(1, 1)),
                               image("UI/RewardFrame", raycastTarget=False)], active=False),
    ]


def card(day, gift, amount):
    item = {"type": "SignInItem", "rewardDay": day, "signInGiftType": gift, "rewardNum": amount,
            "isSpecialGunReward": gift == "Gun", "isNeedDoAnimation": False,
            "_noRecievedColor": CARD_COLOR, "_currentDayColor": TODAY_COLOR}
    comps = [image("UI/Panel", color=CARD_COLOR, imageType="Sliced"), {"type": "Button"}, item]
    if gift == "Gun":
        size, pos = WEAPON_CARD
        children = [
            obj("GunItem", [rect((440, 150))], [
                obj("Image_RewardImg", [rect((200, 90), (0, 14)),
                                        image("SignIn/RewardType/Gun", preserveAspect=True, raycastTarget=False)]),
                value_text("Text_RewardNum", "", 30, pos=(0, -55), box=(420, 44), color="#FFE27A"),
            ]),
            label("Text_WeaponDay", T_WEAPON_DAY, 22, pos=(0, -95), box=(460, 32), color="#C8D0DA"),
        ] + card_parts((440, 50))
    else:
        size, pos = (CARD, CARD), POSITIONS[day]
        children = [
            obj("Image_RewardImg", [rect((128, 128), (0, 4)), image(raycastTarget=False)]),
            value_text("Text_RewardNum", str(amount), 32, pos=(0, -86), box=(210, 44), color="#FFE27A"),
        ] + card_parts((210, 50))
    return obj("Day%d" % day, [rect(size, pos)] + comps, children)


def sign_in_window():
    return obj("SignInPlane", [stretch(), {"type": "SignInPlane"}], [
        obj("Image_BG", [rect((1160, 680)), image("UI/Panel", color=[0.13, 0.16, 0.2, 0.97], imageType="Sliced")]),
        label("Text_Title", T_SIGNIN, 46, pos=(0, 292), box=(700, 70), color="#FFE27A"),
        label("Text_Tip", T_SIGNIN_TIP, 26, pos=(0, 240), box=(900, 40), color="#C8D0DA"),
        close_button(pos=(540, 300)),
        obj("SignInItemParent", [rect((1160, 520), (0, -45))], [card(*r) for r in REWARDS]),
        reward_panel(),
    ])


TEMPLATES = {
    "UIInterface/SignInPlane.json": sign_in_window(),
}
