"""The weapon shop: one weapon at a time with its turning preview, the grenades for coins."""
from uidata import TOP, TOP_LEFT, button, image, label, obj, rect, shadow, stretch, text, value_text

T_SHOP = ("Weapon shop", "武器商店", "武器商店", "武器ショップ", "Loja de armas")
T_WEAPONS = ("Weapons", "武器", "武器", "武器", "Armas")
T_COINS = ("Coins", "金币", "金幣", "コイン", "Moedas")
T_BACK = ("Back", "返回", "返回", "戻る", "Voltar")
T_BUY = ("Buy", "购买", "購買", "購入", "Comprar")
T_OWNED = ("Every weapon is yours: buy grenades here", "所有武器都已归你：在这里购买手雷", "所有武器都已歸你：在這裡購買手榴彈",
           "武器はすべて入手済み：ここでは手榴弾を購入", "Todas as armas são suas: compre granadas aqui")
T_COIN_PAGE = ("Earn coins in missions, from the daily sign-in and from the lucky draw.",
               "在任务、每日签到和幸运抽奖中赚取金币。", "在任務、每日簽到和幸運抽獎中賺取金幣。",
               "コインはミッション、毎日のログインボーナス、ラッキードローで手に入ります。",
               "Ganhe moedas nas missões, no login diário e no sorteio da sorte.")

PAGE = [0.1, 0.125, 0.16, 1]  # opaque: the page on top hides the one under it
DARK = [0.07, 0.09, 0.12, 0.9]


def tab(name, pos, texts, on):
    return obj(name, [rect((220, 64), pos), image("UI/ButtonBlue", imageType="Sliced"),
                      {"type": "Toggle", "isOn": on, "graphic": f"Tabs/{name}/Selected", "group": "Tabs"}], [
        obj("Selected", [rect((220, 64)), image("UI/ButtonGreen", imageType="Sliced", raycastTarget=False)]),
        label("Text_" + name, texts, 30, box=(210, 60)),
    ])


def arrow(name, pos, glyph):
    return obj(name, [rect((90, 130), pos), image("UI/ButtonBlue", imageType="Sliced"), {"type": "Button"}], [
        obj("Text_Arrow", [rect((90, 130)), text(glyph, 56, raycastTarget=False), shadow()]),
    ])


def preview():
    # The picture the rig's camera films; dragging it turns the weapon.
    return obj("RotateModel", [rect((660, 330), (-250, 70)), {"type": "RotateModel"}], [
        obj("PreviewBackground", [stretch(), image("UI/Panel", color=DARK, imageType="Sliced", raycastTarget=False)]),
        obj("RawImage_UIWeapon", [stretch(), {"type": "RawImage", "texture": "RenderTexture/UIWeaponTexture"}]),
    ])


def weapon_page():
    return obj("WeaponShopContent", [rect((1334, 560), (0, -75)), image("UI/WhiteSquare", color=PAGE)], [
        preview(),
        arrow("Button_Up", (-625, 70), "<"),
        arrow("Button_Next", (125, 70), ">"),
        value_text("Text_GunName", "", 46, pos=(420, 215), box=(420, 64), color="#FFE7B0"),
        obj("Image_WeaponType", [rect((84, 84), (600, 215)), image(preserveAspect=True, raycastTarget=False)]),
        obj("Image_WeaponIcon", [rect((320, 120), (420, 120)), image(preserveAspect=True, raycastTarget=False)]),
        obj("Text_WeaponDes", [rect((460, 190), (420, -40)),
                               text("", 24, "#DDE3EA", "UpperLeft", raycastTarget=False, horizontalOverflow="Wrap",
                                    verticalOverflow="Truncate")]),
        # What one purchase costs and brings.
        obj("PriceRow", [rect((660, 90), (-250, -185))], [
            obj("Image_Coin", [rect((56, 56), (-270, 0)), image("UI/Coin", preserveAspect=True, raycastTarget=False)]),
            value_text("Text_Price", "", 40, pos=(-170, 0), box=(150, 60), color="#FFE27A", align="MiddleLeft"),
            obj("Image_Grenade", [rect((72, 72), (40, 0)), image("Icons/Weapons/Grenade", preserveAspect=True,
                                                                  raycastTarget=False)], [
                value_text("Text_GrenadeNum", "", 30, pos=(80, 0), box=(120, 50), align="MiddleLeft"),
            ]),
            value_text("Text_CostCoinAddNum", "", 36, pos=(240, 0), box=(140, 60), color="#9CF29C"),
        ]),
        button("Button_Buy", (420, -190), (300, 96), T_BUY, sprite="UI/ButtonGreen", size=36),
        label("Text_ShopHint", T_OWNED, 22, pos=(0, -255), box=(1200, 40), color="#9AA4B0"),
    ])


def coin_page():
    return obj("CoinShopContent", [rect((1334, 560), (0, -75)), image("UI/WhiteSquare", color=PAGE)], [
        obj("Image_Coins", [rect((140, 140), (0, 80)), image("UI/Coin", preserveAspect=True, raycastTarget=False)]),
        label("Text_CoinPage", T_COIN_PAGE, 30, pos=(0, -60), box=(1000, 110)),
    ])


def shop_window():
    return obj("ShopPlane", [stretch(), image(color=[0.05, 0.07, 0.1, 1]), {"type": "ShopPlane"}], [
        # The bar of the game scene (the menu has its own).
        obj("Top", [rect((0, 70), (0, 0), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
                    image("UI/Panel", color=DARK, imageType="Sliced")], [
            label("Text_TopTitle", T_SHOP, 36, box=(600, 60)),
        ]),
        button("Button_Back", (110, -125), (180, 72), T_BACK, anchor=TOP_LEFT),
        obj("Tabs", [rect((480, 70), (0, -125), anchor=TOP), {"type": "ToggleGroup"}], [
            tab("ShopToggle1", (-120, 0), T_WEAPONS, True),
            tab("ShopToggle2", (120, 0), T_COINS, False),
        ]),
        coin_page(),
        weapon_page(),
    ])


TEMPLATES = {
    "UIInterface/ShopPlane.json": shop_window(),
}
