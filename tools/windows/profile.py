"""The player's profile: the info panel with the name field, the head picker and the weapons panel."""
from uidata import button, close_button, image, label, localized, obj, panel, rect, shadow, stretch, text, value_text

# The name field takes as many characters as the back-end keeps, so a stored name always fits.
NAME_LIMIT = 20

T_TITLE = ("Profile", "个人资料", "個人資料", "プロフィール", "Perfil")
T_NAME = ("Name", "昵称", "暱稱", "名前", "Nome")
T_NAME_HINT = ("Enter a name", "输入昵称", "輸入暱稱", "名前を入力", "Digite um nome")
T_WRONG = (f"3 to {NAME_LIMIT} characters", f"3到{NAME_LIMIT}个字符", f"3到{NAME_LIMIT}個字元", f"3から{NAME_LIMIT}文字",
           f"De 3 a {NAME_LIMIT} caracteres")
T_CHANGE_HEAD = ("Change head", "更换头像", "更換頭像", "アイコン変更", "Trocar avatar")
T_WEAPONS = ("My weapons", "我的武器", "我的武器", "所持武器", "Minhas armas")
T_ID = ("ID", "ID", "ID", "ID", "ID")
T_COINS = ("Coins", "金币", "金幣", "コイン", "Moedas")
T_RANK = ("Headshot rank", "爆头排名", "爆頭排名", "ヘッドショット順位", "Ranking de headshots")
T_KILLS = ("Kills", "击杀", "擊殺", "キル数", "Abates")
T_HEADSHOTS = ("Headshots", "爆头", "爆頭", "ヘッドショット", "Headshots")
T_CHOOSE_HEAD = ("Choose a head", "选择头像", "選擇頭像", "アイコンを選ぶ", "Escolha um avatar")
T_WEAPON_LIST = ("Weapons", "武器", "武器", "武器", "Armas")
T_BACK = ("Back", "返回", "返回", "戻る", "Voltar")

PANEL = (1120, 660)
DARK = [0.09, 0.11, 0.14, 1]


def stat_row(name, texts, y, value="---"):
    """A caption on the left and the figure the code writes on the right."""
    return obj(name + "Row", [rect((560, 56), (230, y))], [
        label("Text_" + name + "Caption", texts, 28, pos=(-110, 0), box=(340, 56), align="MiddleLeft"),
        value_text("Text_" + name, value, 30, pos=(190, 0), box=(180, 56), color="#FFE7B0", align="MiddleRight"),
    ])


def name_field():
    field_path = "Panel/SelfInfoPlane/InputField_SelfNameInputField/"
    return obj("InputField_SelfNameInputField", [
        rect((440, 70), (180, 200)), image("UI/Panel", color=DARK, imageType="Sliced"),
        {"type": "InputField", "characterLimit": NAME_LIMIT, "textComponent": field_path + "Text",
         "placeholder": field_path + "Placeholder"}], [
        obj("Placeholder", [rect((400, 60)), text(T_NAME_HINT[0], 28, "#7F8A96", "MiddleLeft", raycastTarget=False),
                            localized(*T_NAME_HINT)]),
        obj("Text", [rect((400, 60)), text("", 28, "#FFFFFF", "MiddleLeft", raycastTarget=False)]),
        # The name in use, until the player types; clipped to the field when wider.
        obj("Text_InputTips", [rect((0, 60), (-200, 0), pivot=(0, 0.5)),
                               text("", 28, "#FFFFFF", "MiddleLeft", raycastTarget=False, horizontalFit="PreferredSize"),
                               shadow()]),
        # Blinks until the field is first focused: tap here to rename.
        obj("Image_Tips", [rect((6, 44), (196, 0)), image("UI/WhiteSquare", color=[1, 0.9, 0.4, 1], raycastTarget=False)]),
    ])


def info_plane():
    return obj("SelfInfoPlane", [stretch()], [
        label("Text_Title", T_TITLE, 44, pos=(0, 282), box=(500, 64)),
        obj("Image_HeadFrame", [rect((200, 200), (-380, 120)), image("UI/Panel", color=DARK, imageType="Sliced",
                                                                     raycastTarget=False)], [
            obj("Image_SelfHead", [rect((180, 180)), image(raycastTarget=False)]),
        ]),
        button("Button_ChangeSelfHead", (-380, -50), (300, 76), T_CHANGE_HEAD, size=28),
        button("Button_Weapons", (-380, -150), (300, 76), T_WEAPONS, sprite="UI/ButtonGreen", size=28),
        label("Text_NameCaption", T_NAME, 28, pos=(-120, 200), box=(120, 56), align="MiddleLeft"),
        name_field(),
        value_text("Text_LengthTips", f"0/{NAME_LIMIT}", 24, pos=(450, 200), box=(100, 50)),
        obj("Text_WrongTips", [rect((440, 40), (180, 148)),
                               text(T_WRONG[0], 24, "#FF5A4E", "MiddleLeft", raycastTarget=False),
                               localized(*T_WRONG), shadow()], active=False),
        stat_row("ID", T_ID, 90, "null"),
        stat_row("SelfCoinNum", T_COINS, 20, "0"),
        stat_row("GlobalHeadShotRank", T_RANK, -50),
        stat_row("GlobalKillNum", T_KILLS, -120),
        stat_row("GlobalHeadShotNum", T_HEADSHOTS, -190),
    ])


def head_cell():
    return obj("HeadIconItem", [rect((130, 130)), {"type": "HeadIconItem"}], [
        obj("Button_Choose", [stretch(), image("UI/Panel", color=DARK, imageType="Sliced"), {"type": "Button"}]),
        obj("Image_Choose", [stretch(), image("UI/ButtonGreen", imageType="Sliced", raycastTarget=False)], active=False),
        obj("Image_Head", [rect((112, 112)), image(raycastTarget=False)]),
    ], active=False)


def grid_panel(name, component, title, grid, cell, columns, rows, cell_size, gap):
    """A panel over the info panel: a title, a grid of `columns` x `rows` cells made from the
    template `cell` (kept beside the grid, hidden), and its back button."""
    return obj(name, [stretch(), image("UI/Panel", color=[0.13, 0.16, 0.2, 1], imageType="Sliced"), component], [
        label("Text_Title", title, 40, pos=(0, 270), box=(600, 64)),
        obj(grid, [
            rect((columns * cell_size[0] + (columns - 1) * gap, rows * cell_size[1] + (rows - 1) * gap), (0, 10)),
            {"type": "GridLayoutGroup", "cellSize": list(cell_size), "spacing": [gap, gap],
             "constraint": "FixedColumnCount", "constraintCount": columns, "childAlignment": "UpperCenter"}]),
        button("Button_Back", (0, -250), (260, 76), T_BACK, sprite="UI/ButtonGreen"),
        cell,
    ], active=False)


def head_picker():
    return grid_panel("ChangeHeadPlane",
                      {"type": "ChangeHeadPlane", "_headIconItemPrefab": "Panel/ChangeHeadPlane/HeadIconItem"},
                      T_CHOOSE_HEAD, "GridLayoutGroup_HeadImageContainer", head_cell(), 6, 2, (130, 130), 24)


def weapon_cell():
    return obj("WeaponItem_Profile", [rect((190, 130)), image("UI/Panel", color=[0.2, 0.26, 0.33, 1], imageType="Sliced"),
                                      {"type": "WeaponItem_Profile", "_unOwnedColor_WeaponBg": [0.25, 0.25, 0.25, 1],
                                       "_unOwnedColor_WeaponName": [0.55, 0.55, 0.55, 1]}], [
        obj("Image_Weapon", [rect((170, 80), (0, 15)), image(raycastTarget=False, preserveAspect=True)]),
        value_text("Text_WeaponName", "", 22, pos=(0, -44), box=(180, 36)),
    ], active=False)


def weapons_panel():
    return grid_panel("ChangeWeaponPlane",
                      {"type": "ChangeWeaponPlane", "_weaponItemPrefab": "Panel/ChangeWeaponPlane/WeaponItem_Profile"},
                      T_WEAPON_LIST, "GridLayoutGroup_WeaponContent", weapon_cell(), 5, 3, (190, 130), 16)


def profile_window():
    return obj("SelfProfile", [stretch(), {"type": "SelfProfile"}], [
        panel("Panel", PANEL, children=[
            info_plane(),
            head_picker(),
            weapons_panel(),
            close_button(pos=(PANEL[0] / 2 - 50, PANEL[1] / 2 - 48)),
        ]),
    ])


TEMPLATES = {
    "UIInterface/SelfProfile.json": profile_window(),
}
