"""The makers' other games: the more-games window, and the recommended-game popup and the rotating
promotion icon that the main menu holds (mapchoose.py places them)."""
from uidata import TOP_RIGHT, button, close_button, image, label, obj, rect, stretch, text

T_MORE = ("More games", "更多游戏", "更多遊戲", "他のゲーム", "Mais jogos")
T_INSTALL = ("Install", "安装", "安裝", "入手", "Instalar")
T_ALL = ("All our games", "我们的全部游戏", "我們的全部遊戲", "すべてのゲーム", "Todos os nossos jogos")
T_LOADING = ("Loading…", "加载中…", "載入中…", "読み込み中…", "Carregando…")
T_RECOMMEND = ("Recommended for you", "为你推荐", "為你推薦", "おすすめのゲーム", "Recomendado para você")
T_GET = ("Get it free", "免费下载", "免費下載", "無料で入手", "Baixe grátis")
T_AD = ("Ad", "广告", "廣告", "広告", "Anúncio")

PANEL_BG = [0.09, 0.11, 0.15, 0.97]
ROW = (570, 150)
ROW_GAP = (20, 18)
GRID = "Scrollect/viewPoint/AdsGridLayOut"


def more_game_row():
    """The row template: the window hides it and copies it for each game."""
    return obj("MoreGameItem", [rect(ROW), image("UI/Panel", color=[0.17, 0.21, 0.27, 0.98], imageType="Sliced"),
                                {"type": "MoreGameItem"}], [
        obj("Image_Icon", [rect((120, 120), (-210, 0)), image(raycastTarget=False)]),
        obj("Text_GameName", [rect((250, 110), (-5, 0)), text("", 28, align="MiddleLeft", raycastTarget=False,
                                                                horizontalOverflow="Wrap")]),
        button("Button_Install", (195, 0), (150, 70), T_INSTALL, sprite="UI/ButtonGreen", size=26),
    ])


def more_game_window():
    scroll = obj("Scrollect", [rect((ROW[0] * 2 + ROW_GAP[0] + 40, 520), (0, -15)), image(color=[0, 0, 0, 0.25]),
                               {"type": "RectMask2D"},
                               {"type": "ScrollRect", "content": GRID, "horizontal": False, "vertical": True,
                                "movementType": "Clamped"}], [
        obj("viewPoint", [stretch()], [
            obj("AdsGridLayOut", [
                rect((0, 0), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
                {"type": "GridLayoutGroup", "cellSize": list(ROW), "spacing": list(ROW_GAP), "padding": [20, 20, 16, 16],
                 "childAlignment": "UpperCenter", "constraint": "FixedColumnCount", "constraintCount": 2},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
        ]),
    ])
    loading = obj("Image_Loading", [rect((300, 160), (0, -15)), image("UI/Panel", color=[0, 0, 0, 0.6],
                                                                      imageType="Sliced", raycastTarget=False)], [
        label("Text_Loading", T_LOADING, 30, box=(280, 60)),
    ])
    return obj("MoreGame", [stretch(), {"type": "MoreGamePlane"}], [
        obj("Image_BG_Left", [rect((667, 750), anchor=(0, 0.5), pivot=(0, 0.5)), image(color=PANEL_BG)]),
        obj("Image_BG_Right", [rect((667, 750), anchor=(1, 0.5), pivot=(1, 0.5)), image(color=PANEL_BG)]),
        label("Text_Title", T_MORE, 44, pos=(0, 315), box=(600, 70)),
        close_button(pos=(-70, -60), anchor=TOP_RIGHT),
        scroll,
        loading,
        button("Button_AllGames", (0, -320), (420, 72), T_ALL, extra={"type": "MoreGameBtn"}, size=28),
        more_game_row(),
    ])


def recommended_popup():
    """The map screen's popup of a highly recommended game; its content hidden until offered."""
    card = obj("AnimationLayerTrans", [rect((560, 620)), image(color=[0.13, 0.16, 0.2, 1])], [
        label("Text_Recommend", T_RECOMMEND, 36, pos=(0, 262), box=(480, 60)),
        obj("Image_App", [rect((360, 360), (0, 30)), {"type": "RawImage"}, {"type": "Button"}]),
        button("Button_DownLoad", (0, -222), (340, 86), T_GET, sprite="UI/ButtonGreen", size=32),
    ])
    return obj("AdHighlyRecommented", [stretch(), {"type": "AdHighlyRecommented"}], [
        obj("RecommentedSonTrans", [stretch()], [
            obj("Button_Bg", [stretch(), image(color=[0, 0, 0, 0.72]), {"type": "Button"}]),
            card,
            close_button(pos=(250, 280)),
        ], active=False),
    ])


def promotion_icon(pos):
    """The rotating icon: its own image and button, the "ad" badge and the sparkle over it."""
    pop = {"type": "TweenAnimation", "animationType": "Scale", "duration": 0.45, "ease": "OutBack", "endValue": 1,
           "autoPlay": False}
    return obj("AdsPromotionIcon", [rect((150, 150), pos), image(), {"type": "Button"}, pop,
                                    {"type": "AdsPromotionIcon"}], [
        obj("BlingGif", [rect((150, 150)), image(raycastTarget=False), {"type": "BlingGif"}]),
        obj("Image_Ads", [rect((86, 30), (40, 62)), image("UI/Panel", color=[0.85, 0.2, 0.16, 1], imageType="Sliced",
                                                          raycastTarget=False)], [
            label("Text_Ads", T_AD, 18, box=(82, 28)),
        ]),
    ])


TEMPLATES = {
    "UIInterface/MoreGame.json": more_game_window(),
}
