"""The main menu of the start scene (its bars, the player's card, the coin counter and the map
and level panel) and the level toggle template."""
from uidata import LEFT, RIGHT, image, label, obj, rect, stretch, text, value_text
from windows.promotion import promotion_icon, recommended_popup

T_TITLE = ("LONGSHOT", "远射", "遠射", "ロングショット", "LONGSHOT")
T_SUB = ("Sniper missions", "狙击任务", "狙擊任務", "狙撃ミッション", "Missões de atirador")
T_SETTINGS = ("Settings", "设置", "設定", "設定", "Configurações")
T_PROFILE = ("Profile", "个人资料", "個人資料", "プロフィール", "Perfil")
T_LOBBY = ("Lobby", "大厅", "大廳", "ロビー", "Início")
T_MAPS = ("Maps", "地图", "地圖", "マップ", "Mapas")
T_SHOP = ("Shop", "商店", "商店", "ショップ", "Loja")
T_RANK = ("Ranking", "排行榜", "排行榜", "ランキング", "Classificação")
T_PLAY = ("Play", "开始游戏", "開始遊戲", "プレイ", "Jogar")
T_SIGNIN = ("Daily reward", "每日签到", "每日簽到", "ログインボーナス", "Prêmio diário")
T_LUCK = ("Lucky spin", "幸运转盘", "幸運轉盤", "ラッキールーレット", "Roleta da sorte")
T_VIDEO = ("Free coins", "免费金币", "免費金幣", "無料コイン", "Moedas grátis")
T_CHOOSE = ("Choose a map, then a level", "选择地图和关卡", "選擇地圖和關卡", "マップとレベルを選ぼう",
            "Escolha um mapa e um nível")
T_MORE = ("More games", "更多游戏", "更多遊戲", "他のゲーム", "Mais jogos")
T_LOCKED = ("Levels needed in total on the maps before:", "需要在之前的地图上累计通关：", "需要在之前的地圖上累計通關：",
            "前のマップで必要なレベルの合計：", "Níveis necessários nos mapas anteriores:")
T_WATCH = ("Unlock with a video", "看视频解锁", "看影片解鎖", "動画を見て解除", "Desbloquear com vídeo")

# The four maps, by number: the card picture and the name.
MAPS = [
    ("UI/Maps/Map1", ("Desert Town", "沙漠小镇", "沙漠小鎮", "砂漠の町", "Cidade do Deserto")),
    ("UI/Maps/Map2", ("Harbour", "港口", "港口", "港湾", "Porto")),
    ("UI/Maps/Map3", ("Snow Base", "雪地基地", "雪地基地", "雪原基地", "Base na Neve")),
    ("UI/Maps/Map4", ("Forest Camp", "森林营地", "森林營地", "森のキャンプ", "Acampamento Florestal")),
]

GOLD = [1, 0.82, 0.3, 1]
BAR = [0.05, 0.07, 0.1, 0.82]

# Paths from the window's root, as the components' fields name them.
PANEL = "MapLevelChoose"
CONTENT = PANEL + "/MapLevelContent"
MAP_GRID = CONTENT + "/MapScroll/MapGrid"
LEVEL_GRID = CONTENT + "/LevelArea/LevelScroll/MapLevelGrid"
BOTTOM_GRID = "BottomPlane/BottomGrid"
TOP_BAR = "TopPlane"

BAR_CELL = (266.8, 110)  # a fifth of the reference width; the menu sets it to the measured one
MAP_CARD = (280, 170)    # with 20 between cards: the map column moves 190 a card
LEVEL_CELL = (136, 104)  # with 19.5 between rows: four rows (20 levels) take 494
LEVEL_SPACING = (15, 19.5)


def side_button(name, pos, texts, sprite="UI/ButtonBlue", active=None):
    return obj(name, [rect((260, 90), pos), image(sprite, imageType="Sliced"), {"type": "Button"}], [
        label("Text_" + name, texts, 26, box=(240, 60)),
    ], active)


def bar_cell(name, texts, sprite="UI/ButtonBlue", extra=()):
    """A cell of the bottom row: the whole cell takes the tap; its face sits inside with a margin."""
    path = BOTTOM_GRID + "/" + name + "/Image_Face"
    return obj(name, [rect(BAR_CELL), image(color=[0, 0, 0, 0]), {"type": "Button", "targetGraphic": path}], [
        obj("Image_Face", [rect((-16, -14), anchor=(0, 0), anchor_max=(1, 1)),
                           image(sprite, imageType="Sliced", raycastTarget=False)]),
        label("Text_" + name, texts, 30, box=(240, 60)),
    ] + list(extra))


def top_plane():
    card = obj("Button_SelfInfo", [rect((390, 80), (215, 0), LEFT), image("UI/Panel", color=[0.2, 0.26, 0.34, 0.95],
                                                                         imageType="Sliced"), {"type": "Button"}], [
        obj("Image_SelfHead", [rect((68, 68), (-150, 0)), image("HeadSprite/UnKnown/Unknown", raycastTarget=False)]),
        value_text("Text_SelfName", "", 28, pos=(40, 16), box=(270, 40), align="MiddleLeft"),
        obj("Image_Country", [rect((45, 30), (-72, -20)), image(raycastTarget=False)], active=False),
        label("Text_Profile", T_PROFILE, 20, pos=(60, -20), box=(190, 30), color="#B8C4D0", align="MiddleLeft"),
    ])
    coins = obj("AssetCoin", [rect((300, 70), (120, 0)), image("UI/Panel", color=[0.2, 0.26, 0.34, 0.95],
                                                               imageType="Sliced", raycastTarget=False),
                              {"type": "AssetCoin", "addPerTime": 50}], [
        obj("Image_Coin", [rect((56, 56), (-115, 0)), image("UI/Coin", raycastTarget=False)]),
        value_text("Text_Num", "0", 34, pos=(-5, 0), box=(160, 50), color="#FFD75A"),
        obj("Button_Add", [rect((56, 56), (115, 0)), image("UI/ButtonGreen", imageType="Sliced"), {"type": "Button"}], [
            obj("Text_Add", [rect((56, 56)), text("+", 40, raycastTarget=False)]),
        ]),
    ])
    setting = obj("Button_Setting", [rect((220, 72), (-130, 0), RIGHT), image("UI/ButtonBlue", imageType="Sliced"),
                                     {"type": "Button"}], [
        label("Text_Button_Setting", T_SETTINGS, 26, box=(210, 60)),
    ])
    return obj(TOP_BAR, [rect((0, 96), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
                         image(color=BAR, raycastTarget=False)], [card, coins, setting])


def bottom_plane():
    arrow = obj("Image_Arrow", [rect((40, 40), (-92, 0)), image("UI/Arrow", color=[1, 1, 1, 1], raycastTarget=False),
                                {"type": "ArrowColor", "isToUnOpaque": False}])
    grid = obj("BottomGrid", [stretch(), {"type": "GridLayoutGroup", "cellSize": list(BAR_CELL),
                                          "childAlignment": "MiddleCenter", "constraint": "FixedRowCount",
                                          "constraintCount": 1}], [
        bar_cell("Button_Lobby", T_LOBBY),
        bar_cell("Button_Map", T_MAPS),
        bar_cell("Button_Shop", T_SHOP),
        bar_cell("Button_Rank", T_RANK),
        bar_cell("Button_Play", T_PLAY, "UI/ButtonGreen", [arrow]),
    ])
    return obj("BottomPlane", [rect((0, 120), anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0)),
                               image(color=BAR, raycastTarget=False)], [grid])


def map_button(number, sprite, names):
    name = "ChooseMapBtn%d" % number
    return obj(name, [rect(MAP_CARD), image(sprite), {"type": "Button"},
                      {"type": "MapChooseBtn", "mapIndex": number, "lockedImg": MAP_GRID + "/" + name + "/Image_Locked"}], [
        obj("MapName", [rect((0, 44), anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0)),
                        image(color=[0, 0, 0, 0.6], raycastTarget=False)], [
            label("Text_MapName", names, 24, box=(270, 44)),
        ]),
        obj("Image_Selected", [stretch(), image("UI/SelectedFrame", color=GOLD, imageType="Sliced", raycastTarget=False)],
            active=False),
        obj("Image_Locked", [rect((72, 72), (0, 16)), image("UI/Lock", raycastTarget=False)], active=False),
    ])


def scroll(name, content, box_components, children):
    return obj(name, box_components + [image(color=[0, 0, 0, 0.25]), {"type": "RectMask2D"},
                                       {"type": "ScrollRect", "content": content, "horizontal": False,
                                        "vertical": True, "movementType": "Clamped"}], children)


def lock_tips():
    return obj("LevelLockedTips", [stretch(), image("UI/Panel", color=[0.1, 0.12, 0.16, 0.98], imageType="Sliced")], [
        obj("Image_Lock", [rect((96, 96), (0, 150)), image("UI/Lock", raycastTarget=False)]),
        label("Text_LockTips", T_LOCKED, 28, pos=(0, 60), box=(700, 60)),
        obj("Image_SilderBg", [rect((560, 36), (0, -10)), image("UI/ProgressBarBg", imageType="Sliced", raycastTarget=False)], [
            obj("Image_SilderFillAmount", [stretch(), image("UI/ProgressBarFill", imageType="Filled", fillMethod="Horizontal",
                                                            fillOrigin=0, fillAmount=0, raycastTarget=False)]),
        ]),
        value_text("Text_FillAmount", "", 34, pos=(0, -65), box=(300, 50), color="#FFD75A"),
        obj("Button_WatchAds", [rect((380, 84), (0, -160)), image("UI/ButtonGreen", imageType="Sliced"), {"type": "Button"}], [
            label("Text_WatchAds", T_WATCH, 28, box=(360, 60)),
        ], active=False),
    ], active=False)


def level_panel():
    left = obj("LeftContent", [rect((220, 0), anchor=(0, 0), anchor_max=(0, 1), pivot=(0, 0.5))], [
        obj("Text_ChooseTips", [rect((200, 160), (0, 130)), text(T_CHOOSE[0], 28, raycastTarget=False,
                                                                   horizontalOverflow="Wrap"),
                                {"type": "LocalizedText", "texts": dict(zip(
                                    ("English", "Chinese", "ChineseTraditional", "Japanese", "Portuguese"), T_CHOOSE))}]),
        obj("Image_Recommented", [rect((160, 160), (0, -40)), {"type": "RawImage"}, {"type": "Button"}], active=False),
        obj("Button_MoreGame", [rect((200, 72), (0, -200)), image("UI/ButtonBlue", imageType="Sliced"), {"type": "Button"}], [
            label("Text_MoreGame", T_MORE, 26, box=(190, 60)),
        ]),
    ])
    maps = scroll("MapScroll", MAP_GRID, [rect((300, -20), anchor=(0, 0), anchor_max=(0, 1), pivot=(0, 0.5))], [
        obj("MapGrid", [rect((0, 4 * MAP_CARD[1] + 3 * 20 + 40), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
                        {"type": "GridLayoutGroup", "cellSize": list(MAP_CARD), "spacing": [0, 20],
                         "padding": [10, 10, 20, 20], "childAlignment": "UpperCenter",
                         "constraint": "FixedColumnCount", "constraintCount": 1}],
            [map_button(n, sprite, names) for n, (sprite, names) in enumerate(MAPS, 1)]),
    ])
    rows = 8
    levels = obj("LevelArea", [rect((740, 494), anchor=RIGHT, pivot=(1, 0.5))], [
        scroll("LevelScroll", LEVEL_GRID, [stretch()], [
            obj("MapLevelGrid", [rect((0, rows * (LEVEL_CELL[1] + LEVEL_SPACING[1])), anchor=(0, 1), anchor_max=(1, 1),
                                      pivot=(0.5, 1)),
                                 {"type": "GridLayoutGroup", "cellSize": list(LEVEL_CELL), "spacing": list(LEVEL_SPACING),
                                  "childAlignment": "UpperCenter", "constraint": "FixedColumnCount", "constraintCount": 5},
                                 # Nothing is on until the panel applies a map's choice.
                                 {"type": "ToggleGroup", "allowSwitchOff": True}]),
        ]),
        lock_tips(),
    ])
    content = obj("MapLevelContent", [rect((1060, 0), (-35, 0), anchor=(1, 0), anchor_max=(1, 1), pivot=(1, 0.5))],
                  [maps, levels])
    return obj(PANEL, [rect((0, -216), (0, 12), anchor=(0, 0), anchor_max=(1, 1)),
                       image(color=[0.09, 0.11, 0.15, 1]),
                       {"type": "MapLevelPlane", "_recommentedImg": PANEL + "/LeftContent/Image_Recommented",
                        "_recommentedImgBtn": PANEL + "/LeftContent/Image_Recommented"}], [left, content])


def menu_centre():
    return obj("MenuCentre", [stretch()], [
        label("Text_Title", T_TITLE, 96, pos=(130, 130), box=(900, 130)),
        label("Text_Subtitle", T_SUB, 38, pos=(130, 45), box=(800, 60), color="#FFE7B0"),
        side_button("Button_SignIn", (-500, 150), T_SIGNIN, "UI/ButtonGreen"),
        side_button("Button_LuckDraw", (-500, 40), T_LUCK),
        side_button("Button_VideoReward", (-500, -70), T_VIDEO),
        promotion_icon((500, -150)),
    ])


def map_choose_plane():
    fields = {
        "type": "MapChoosePlane",
        "_mapBtn": BOTTOM_GRID + "/Button_Map",
        "_playBtn": BOTTOM_GRID + "/Button_Play",
        "_shopBtn": BOTTOM_GRID + "/Button_Shop",
        "_rankBtn": BOTTOM_GRID + "/Button_Rank",
        "_settingBtn": TOP_BAR + "/Button_Setting",
        "_videoRewardBtn": "MenuCentre/Button_VideoReward",
        "_lobbyBtn": BOTTOM_GRID + "/Button_Lobby",
        "bottomGrid": BOTTOM_GRID,
        "_topPlane": TOP_BAR,
        "_bottomPlane": "BottomPlane",
        "_selfHeadImg": TOP_BAR + "/Button_SelfInfo/Image_SelfHead",
        "_selfNameTxt": TOP_BAR + "/Button_SelfInfo/Text_SelfName",
        "_selfInfoBtn": TOP_BAR + "/Button_SelfInfo",
        "_countryBg": TOP_BAR + "/Button_SelfInfo/Image_Country",
    }
    return obj("MapChoosePlane", [stretch(), fields], [
        obj("Image_MenuBG", [stretch(), image("UI/SplashBackground", color=[0.75, 0.75, 0.8, 1], raycastTarget=False)]),
        menu_centre(),
        obj("Image_LevelBG", [stretch(), image(color=[0, 0, 0, 0.6])]),
        level_panel(),
        top_plane(),
        bottom_plane(),
        recommended_popup(),
    ])


def level_toggle():
    return obj("Toggle_Map", [rect(LEVEL_CELL),
                              {"type": "Toggle", "isOn": False, "graphic": "Image_Check", "targetGraphic": "Image_BG"},
                              {"type": "MapLevelToggle", "_unlockLevelTxtColor": "#FFFFFF",
                               "_lockedLevelTxtColor": "#8A9099", "_unlockedBgSprite": "UI/ButtonBlue",
                               "_lockedBgSprite": "GraySprite", "_unlockedStarSprite": "UI/StarOn",
                               "_lockedStarSprite": "UI/StarOff"}], [
        obj("Image_BG", [stretch(), image("UI/ButtonBlue", imageType="Sliced")]),
        obj("Image_Check", [stretch(), image("UI/SelectedFrame", color=GOLD, imageType="Sliced", raycastTarget=False)]),
        obj("Image_Star", [rect((30, 30), (46, 30)), image("UI/StarOn", raycastTarget=False)]),
        value_text("Text_Level", "", 34, pos=(0, -8), box=(130, 50)),
    ])


TEMPLATES = {
    "UIInterface/MapChoosePlane.json": map_choose_plane(),
    "Map/Toggle_Map.json": level_toggle(),
}
