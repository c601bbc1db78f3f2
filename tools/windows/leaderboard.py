"""The leaderboard window: the headshot and kill tabs, the player's own row above a scrolling
list of up to 100 rows made from one row template, the refresh, and the two notices."""
from uidata import button, close_button, image, label, obj, panel, rect, shadow, stretch, text, value_text

T_HEADSHOTS = ("Headshots", "爆头榜", "爆頭榜", "ヘッドショット", "Tiros na cabeça")
T_KILLS = ("Kills", "击杀榜", "擊殺榜", "キル数", "Abates")
T_REFRESH = ("Refresh", "刷新", "重新整理", "更新", "Atualizar")
T_RANK = ("Rank", "排名", "排名", "順位", "Posição")
T_PLAYER = ("Player", "玩家", "玩家", "プレイヤー", "Jogador")
T_TOTAL = ("Total", "总数", "總數", "合計", "Total")
T_YOU = ("You", "我", "我", "自分", "Você")
T_DOWNLOADING = ("Downloading the leaderboard…", "正在下载排行榜…", "正在下載排行榜…", "ランキングを読み込み中…",
                 "Baixando a classificação…")
T_EMPTY = ("No one is on this board yet.", "榜上还没有玩家。", "榜上還沒有玩家。", "まだ誰もランクインしていません。",
           "Ninguém nesta classificação ainda.")

PANEL = (1240, 720)
ROW = (900, 80)          # one row of the list and the player's own row
ROW_GAP = 6
LIST_X = 135             # the centre of the right-hand column: title, own row, list
LIST_TOP, LIST_BOTTOM = 122, -330
TABS_X = -465            # the left-hand column: the tabs and the refresh
GOLD = "#FFD75A"

# Row columns, from the row's centre.
COL_RANK, COL_MEDAL, COL_HEAD, COL_FLAG = -405, -335, -265, -195
NAME_LEFT, NAME_WIDTH = -160, 420
COL_VALUE = 355

CONTENT = "Panel/ListScroll/LeaderBoardItemContent"


def row_widgets(rank, medal, head, flag, name, value):
    """The widgets of a row, named as the row's owner finds them."""
    return [
        value_text(rank, "", 30, pos=(COL_RANK, 0), box=(80, 60)),
        obj(medal, [rect((60, 60), (COL_MEDAL, 0)), image(raycastTarget=False, preserveAspect=True)], active=False),
        obj(head, [rect((64, 64), (COL_HEAD, 0)), image(raycastTarget=False)]),
        obj(flag, [rect((54, 36), (COL_FLAG, 0)), image(raycastTarget=False)], active=False),
        obj(name, [rect((NAME_WIDTH, 72), (NAME_LEFT + NAME_WIDTH / 2, 0)),
                   text("", 26, "#FFFFFF", "MiddleLeft", raycastTarget=False), shadow()]),
        value_text(value, "", 30, pos=(COL_VALUE, 0), box=(170, 60), color=GOLD),
    ]


def row_template():
    # Backgrounds: gold, silver and bronze tints for the top three.
    colours = {"_firstColor": [0.55, 0.42, 0.1, 0.95], "_secondColor": [0.42, 0.46, 0.52, 0.95],
               "_thirdColor": [0.47, 0.3, 0.18, 0.95], "_defaultColor": [0.2, 0.25, 0.32, 0.95]}
    return obj("LeaderBoardItem", [rect(ROW), image("UI/Panel", color=colours["_defaultColor"], imageType="Sliced",
                                                   raycastTarget=False),
                                   dict({"type": "LeaderBoardItem"}, **colours)], [
        obj("Image_SelfTips", [stretch(), image("UI/SelectedFrame", color=GOLD, imageType="Sliced", raycastTarget=False)],
            active=False),
    ] + row_widgets("Text_Rank", "Image_Rank", "Image_Head", "Image_Country", "Text_Name", "Text_KillNum"), active=False)


def self_row():
    return obj("SelfRow", [rect(ROW, (LIST_X, 172)), image("UI/Panel", color=[0.16, 0.36, 0.3, 0.97], imageType="Sliced",
                                                          raycastTarget=False)], [
        obj("Image_SelfFrame", [stretch(), image("UI/SelectedFrame", color=GOLD, imageType="Sliced", raycastTarget=False)]),
        label("Text_You", T_YOU, 20, pos=(-ROW[0] / 2 + 4, ROW[1] / 2 - 12), box=(120, 24), color=GOLD,
              align="MiddleLeft"),
    ] + row_widgets("Text_SelfRank", "Image_SelfRank", "Image_SelfHead", "Image_SelfCountry", "Text_SelfName",
                    "Text_SelfKillNum"), active=False)


def tab(name, pos, texts):
    # The tab's first child dims it while another tab is shown.
    return obj(name, [rect((240, 84), pos), image("UI/ButtonGreen", imageType="Sliced"), {"type": "Button"}], [
        obj("Image_UnSelected", [stretch(), image("UI/ButtonBlue", imageType="Sliced", raycastTarget=False)]),
        label("Text_" + name, texts, 26, box=(230, 60)),
    ])


def header():
    y = 234
    player_left = COL_HEAD - 32  # the player's column holds the head, the flag and the name
    return obj("Header", [rect((ROW[0], 40), (LIST_X, y))], [
        label("Text_HeaderRank", T_RANK, 22, pos=(COL_RANK + 30, 0), box=(150, 40)),
        label("Text_HeaderPlayer", T_PLAYER, 22, pos=((player_left + NAME_LEFT + NAME_WIDTH) / 2, 0),
              box=(NAME_LEFT + NAME_WIDTH - player_left, 40), align="MiddleLeft"),
        label("Text_HeaderTotal", T_TOTAL, 22, pos=(COL_VALUE, 0), box=(170, 40)),
    ])


def list_view():
    height = LIST_TOP - LIST_BOTTOM
    return obj("ListScroll", [rect((ROW[0] + 20, height), (LIST_X, (LIST_TOP + LIST_BOTTOM) / 2)),
                              image(color=[0, 0, 0, 0.25]), {"type": "RectMask2D"},
                              {"type": "ScrollRect", "content": CONTENT, "horizontal": False, "vertical": True,
                               "movementType": "Clamped"}], [
        obj("LeaderBoardItemContent", [
            rect((0, 0), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
            {"type": "GridLayoutGroup", "cellSize": list(ROW), "spacing": [0, ROW_GAP], "padding": [10, 10, 8, 8],
             "childAlignment": "UpperCenter", "constraint": "FixedColumnCount", "constraintCount": 1},
            {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
    ])


def notices():
    centre = (LIST_X, (LIST_TOP + LIST_BOTTOM) / 2)
    # The downloading notice's first image is the spinner the window turns.
    loading = obj("DownLoadLeaderBoardTips", [rect((760, 220), centre)], [
        obj("Image_Loading", [rect((96, 96), (0, 40)), image("LeaderBoard/Loading", raycastTarget=False)]),
        label("Text_Downloading", T_DOWNLOADING, 30, pos=(0, -50), box=(740, 60)),
    ], active=False)
    empty = obj("NullLeaderboardTips", [rect((760, 120), centre)], [
        label("Text_Empty", T_EMPTY, 30, box=(740, 80)),
    ], active=False)
    return [loading, empty]


def leaderboard_window():
    return obj("LeaderBoard", [stretch(), {"type": "LeaderBoard", "_leaderBoardItem": "Panel/LeaderBoardItem"}], [
        panel("Panel", PANEL, children=[
            obj("Image_TitleImage", [rect((460, 86), (LIST_X, 300)), image("LeaderBoard/LeaderBoardTitleImg/HeadShot",
                                                                           raycastTarget=False)]),
            obj("Text_Title", [rect((360, 60), (LIST_X, 302)), text(T_HEADSHOTS[0], 36, raycastTarget=False), shadow()]),
            close_button(pos=(PANEL[0] / 2 - 52, PANEL[1] / 2 - 50)),
            tab("Button_HeadShot", (TABS_X, 190), T_HEADSHOTS),
            tab("Button_Kill", (TABS_X, 90), T_KILLS),
            button("Button_Refresh", (TABS_X, -280), (240, 84), T_REFRESH, size=28),
            header(),
            self_row(),
            list_view(),
        ] + notices() + [row_template()]),
    ])


TEMPLATES = {
    "UIInterface/LeaderBoard.json": leaderboard_window(),
}
