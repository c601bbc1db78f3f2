"""The rate-us window of the mission scene: five stars, a hint, the rate button and the e-mail
button. The body ("Content") pops in when the window is shown."""
from uidata import button, close_button, image, label, obj, panel, rect, stretch

T_TITLE = ("Enjoying Longshot?", "喜欢远射吗？", "喜歡遠射嗎？", "ロングショットは楽しい？", "Curtindo o Longshot?")
T_TIPS = ("Tap a star to rate the game", "点击星星为游戏评分", "點擊星星為遊戲評分", "星をタップして評価してね",
          "Toque numa estrela para avaliar")
T_RATE = ("Rate", "评分", "評分", "評価する", "Avaliar")
T_EMAIL = ("Write to us", "给我们写信", "寫信給我們", "メールを送る", "Escreva-nos")

STAR = 104
STAR_STEP = 124
STARS_Y = 40
BUTTONS_Y = -165
BUTTON = (290, 84)


def star_button(n):
    """Star n (1 to 5): the unlit star as the button, the lit one above it, shown by the window."""
    return obj("Button_Star%d" % n, [rect((STAR, STAR), ((n - 3) * STAR_STEP, 0)),
                                     image("UI/RateStarOff", preserveAspect=True), {"type": "Button"},
                                     {"type": "RateButton", "starNum": n}], [
        obj("Image_Star", [stretch(), image("UI/RateStarOn", preserveAspect=True, raycastTarget=False)]),
    ])


def star_path(n):
    return "Content/Stars/Button_Star%d/Image_Star" % n


def rate_window():
    return obj("RatePlane", [stretch(), {"type": "RatePlane", "_starList": [star_path(n) for n in range(1, 6)]}], [
        panel("Content", (780, 520), color=(0.17, 0.22, 0.3, 0.98), children=[
            label("Text_Title", T_TITLE, 44, pos=(0, 190), box=(600, 70), color="#FFE27A"),
            close_button(pos=(345, 215)),
            obj("Stars", [rect((5 * STAR_STEP, STAR), (0, STARS_Y))], [star_button(n) for n in range(1, 6)]),
            label("Text_StarTips", T_TIPS, 30, pos=(0, -60), box=(700, 50), color="#C8D0DA"),
            button("Button_RateUs", (-170, BUTTONS_Y), BUTTON, T_RATE, sprite="UI/ButtonGreen"),
            # Its own picture is kept by the window; grey while a rating of 4 or 5 stars is chosen.
            button("Button_SendEmail", (170, BUTTONS_Y), BUTTON, T_EMAIL),
        ]),
    ])


TEMPLATES = {
    "UIInterface/RatePlane.json": rate_window(),
}
