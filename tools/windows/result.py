"""The mission result window: the title, the mission's numbers, the coins with their count-up,
the double-coins video, the try-weapon offer and the way back to the menus or into the shop."""
from uidata import button, image, label, obj, panel, rect, value_text

T_WIN = ("Victory!", "胜利！", "勝利！", "勝利！", "Vitória!")
T_LOSE = ("Mission failed", "任务失败", "任務失敗", "ミッション失敗", "Missão fracassada")
T_TIME = ("Time left", "剩余时间", "剩餘時間", "残り時間", "Tempo restante")
T_KILLS = ("Kills", "击杀", "擊殺", "撃破数", "Abates")
T_HEADSHOTS = ("Headshots", "爆头", "爆頭", "ヘッドショット", "Tiros na cabeça")
T_COINS = ("Coins earned", "获得金币", "獲得金幣", "獲得コイン", "Moedas ganhas")
T_DOUBLE = ("Double coins (video)", "看视频 金币翻倍", "看影片 金幣翻倍", "動画でコイン2倍", "Moedas em dobro (vídeo)")
T_TRY_TITLE = ("Free trial weapon", "免费试用武器", "免費試用武器", "無料お試し武器", "Arma de teste grátis")
T_WATCH = ("Watch video to try", "看视频试用", "看影片試用", "動画を見て試す", "Ver vídeo e testar")
T_GRENADES = ("+5 grenades", "+5 手雷", "+5 手榴彈", "+5 手榴弾", "+5 granadas")
T_CONGRATS = ("Yours for the next mission!", "下一关可以使用！", "下一關可以使用！", "次のミッションで使える！",
              "Sua na próxima missão!")
T_MENU = ("Main menu", "主菜单", "主選單", "メインメニュー", "Menu principal")
T_UPGRADE = ("Upgrade weapons", "升级武器", "升級武器", "武器を強化", "Melhorar armas")

GOLD = "#FFD54A"
DARK = (0.08, 0.1, 0.13, 0.85)
BOTTOM_ROW = -262
BUTTON = (280, 84)


def stat_row(name, texts, y, value):
    """A caption on the left of the numbers column and its value on the right."""
    return [
        label("Label_" + name, texts, 28, pos=(-360, y), box=(260, 56), align="MiddleLeft"),
        value_text(name, value, 34, pos=(-120, y), box=(180, 56), align="MiddleRight"),
    ]


def caption_button(name, caption, pos, sprite, value):
    """A button whose caption the window writes in the player's language."""
    return obj(name, [rect(BUTTON, pos), image(sprite, imageType="Sliced"), {"type": "Button"}], [
        value_text(caption, value, 30, box=BUTTON),
    ])


def hidden(o):
    o["active"] = False
    return o


def try_weapon_plane():
    return panel("TryWeaponPlane", (420, 360), (250, 30), [{"type": "TryWeaponPlane"}], color=DARK, children=[
        label("Text_TryTitle", T_TRY_TITLE, 28, pos=(0, 145), box=(380, 50), color=GOLD),
        obj("Image_WeaponIcon", [rect((300, 110), (0, 55)), image(preserveAspect=True, raycastTarget=False)]),
        value_text("Text_WeaponName", "", 28, pos=(0, -20), box=(380, 40), color="#E0E6EE"),
        hidden(label("Text_GrenadeNum", T_GRENADES, 24, pos=(0, -60), box=(380, 36), color="#9FE8A8")),
        button("Button_WatchAds", (0, -125), (320, 76), T_WATCH, sprite="UI/ButtonGreen", size=26),
        # In the watch button's place: it shows once the video was watched and the button went.
        hidden(label("Text_Congratulations", T_CONGRATS, 24, pos=(0, -125), box=(400, 50), color=GOLD)),
    ])


def settlement_window():
    return obj("Settlement", [rect((1040, 660)), image("UI/Panel", color=[0.13, 0.16, 0.2, 0.97], imageType="Sliced"),
                              {"type": "Settlement"}], [
        obj("Image_TitleBand", [rect((1000, 100), (0, 262)), image("UI/Panel", color=list(DARK), imageType="Sliced",
                                                                    raycastTarget=False)]),
        label("Title_Win", T_WIN, 64, pos=(0, 262), box=(900, 90), color=GOLD),
        label("Title_Lose", T_LOSE, 64, pos=(0, 262), box=(900, 90), color="#FF6B5A"),
        obj("Image_StatsBg", [rect((500, 300), (-255, 65)), image("UI/Panel", color=list(DARK), imageType="Sliced",
                                                                   raycastTarget=False)]),
        *stat_row("Text_GameTime", T_TIME, 170, "00:00"),
        *stat_row("Text_KillNum", T_KILLS, 105, "0"),
        *stat_row("Text_HeadshotNum", T_HEADSHOTS, 40, "0"),
        label("Label_Reward", T_COINS, 28, pos=(-360, -40), box=(260, 56), align="MiddleLeft"),
        obj("Image_Coin", [rect((48, 48), (-200, -40)), image("UI/Coin", raycastTarget=False, preserveAspect=True)]),
        value_text("Text_Reward", "0", 40, pos=(-95, -40), box=(150, 56), color=GOLD, align="MiddleRight"),
        button("Button_DoubleReward", (-255, -140), (440, 80), T_DOUBLE, sprite="UI/ButtonGreen", size=28),
        # The right half's picture, under the try-weapon offer when there is one.
        obj("Image_Emblem", [rect((250, 250), (250, 30)), image("UI/Crosshair", color=[1, 0.84, 0.3, 0.35],
                                                                raycastTarget=False, preserveAspect=True)]),
        try_weapon_plane(),
        button("Button_Left", (-330, BOTTOM_ROW), BUTTON, T_MENU),
        button("Button_Upgrade", (0, BOTTOM_ROW), BUTTON, T_UPGRADE),
        caption_button("Button_Next", "Text_Continue", (330, BOTTOM_ROW), "UI/ButtonGreen", "Next"),
        # In the next button's place: the window shows one of the two once it knows the result.
        hidden(caption_button("Button_Replay", "Text_Restart", (330, BOTTOM_ROW), "UI/ButtonGreen", "Replay")),
    ])


TEMPLATES = {
    "UIInterface/Settlement.json": settlement_window(),
}
