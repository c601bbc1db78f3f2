"""The settings window, the quit confirmation and the loading window."""
from uidata import button, close_button, image, label, obj, rect, shadow, stretch, text

T_SETTINGS = ("Settings", "设置", "設定", "設定", "Configurações")
T_MUSIC = ("Music", "音乐", "音樂", "音楽", "Música")
T_SOUND = ("Sound", "音效", "音效", "効果音", "Som")
T_CROSSHAIR = ("Crosshair", "准星", "準星", "照準", "Mira")
T_AI = ("Smart enemy AI", "高级敌人AI", "高級敵人AI", "高度な敵AI", "IA inimiga forte")
T_SENS = ("Look sensitivity", "视角灵敏度", "視角靈敏度", "視点感度", "Sensibilidade")
T_GRAPHICS = ("Graphics", "画质", "畫質", "画質", "Gráficos")
T_QUALITY = {
    "Low": ("Low", "低", "低", "低", "Baixa"),
    "Medium": ("Medium", "中", "中", "中", "Média"),
    "High": ("High", "高", "高", "高", "Alta"),
}
T_MOUSE = ("Mouse sensitivity", "鼠标灵敏度", "滑鼠靈敏度", "マウス感度", "Sensibilidade do mouse")
T_INVERT = ("Invert mouse Y", "反转鼠标Y轴", "反轉滑鼠Y軸", "マウスY軸反転", "Inverter eixo Y do mouse")
T_FOV = ("Field of view", "视野", "視野", "視野角", "Campo de visão")
T_RELOAD = ("Restart", "重新开始", "重新開始", "やり直す", "Reiniciar")
T_MENU = ("Main menu", "主菜单", "主選單", "メインメニュー", "Menu principal")
T_MORE = ("More games", "更多游戏", "更多遊戲", "他のゲーム", "Mais jogos")
T_CONTROLS = ("Controls", "按键设置", "按鍵設定", "操作設定", "Controles")
T_LEAVE = ("Leave game", "离开游戏", "離開遊戲", "ゲームを終了", "Sair do jogo")
T_ASK = ("Leave the battlefield?", "确定要离开战场吗？", "確定要離開戰場嗎？", "戦場を離れますか？", "Deixar o campo de batalha?")
T_YES = ("Leave", "离开", "離開", "離れる", "Sair")
T_NO = ("Keep fighting", "继续战斗", "繼續戰鬥", "戦い続ける", "Continuar lutando")


def switch(name, mark, pos, texts, label_size=30, label_x=-120, label_width=300):
    return obj(name + "Row", [rect((560, 74), pos)], [
        label("Text_" + name, texts, label_size, pos=(label_x, 0), box=(label_width, 60)),
        obj(name, [rect((140, 64), (170, 0)), image("UI/ButtonGreen", imageType="Sliced"), {"type": "Button"}], [
            obj(mark, [rect((60, 56), (-26, 0)), image("UI/JoystickKnob")]),
        ]),
    ])


def quality_row(pos):
    """The graphics quality: a button a level, the chosen one lit."""
    return obj("GraphicsQualityRow", [rect((640, 36), pos)], [
        label("Text_GraphicsQuality", T_GRAPHICS, 24, pos=(-200, 0), box=(220, 36)),
        *[button("Button_Quality" + level, (-20 + 130 * i, 0), (120, 36), texts, sprite="GraySprite", size=22)
          for i, (level, texts) in enumerate(T_QUALITY.items())],
    ])


def slider_row(row, name, texts, pos, low, high, value, shown, extra=None):
    """A label, a slider from low to high and the value it shows, in a row 600 wide."""
    fill = (value - low) / (high - low)
    path = f"{row}/{name}"
    slider = {"type": "Slider", "minValue": low, "maxValue": high, "value": value, "fillRect": path + "/Fill",
              "handleRect": path + "/Handle"}
    return obj(row, [rect((600, 90), pos)], [
        label("Text_" + row[:-3], texts, 24, pos=(-155, 0), box=(290, 60)),
        obj(name, [rect((210, 32), (95, 0)), image("UI/ProgressBarBg", imageType="Sliced"), slider] + (extra or []), [
            obj("Fill", [rect((0, 0), anchor=(0, 0), anchor_max=(fill, 1)), image("UI/ProgressBarFill", imageType="Sliced")]),
            obj("Handle", [rect((40, 48), anchor=(fill, 0.5)), image("UI/JoystickKnob")]),
            obj(shown[0], [rect((80, 40), (160, 0)), text(shown[1], 28)]),
        ]),
    ])


# Two columns: the game's switches on the left, the look on the right (the touch look's
# sensitivity, then the mouse's own settings).
LEFT_X, RIGHT_X = -300, 300


def setting_window():
    return obj("Setting", [rect((1240, 720)), image("UI/Panel", color=[0.13, 0.16, 0.2, 0.96], imageType="Sliced"),
                           {"type": "Setting", "_onBgSprite": "UI/ButtonGreen", "_offBgSprite": "GraySprite"},
                           {"type": "MouseSettings", "_onBgSprite": "UI/ButtonGreen", "_offBgSprite": "GraySprite"}], [
        label("Text_Title", T_SETTINGS, 44, pos=(0, 305), box=(500, 70)),
        close_button(pos=(570, 310)),
        button("Button_Controls", (-500, 310), (190, 64), T_CONTROLS, size=26),
        switch("Button_Music", "Checkmark_Music", (LEFT_X, 215), T_MUSIC),
        switch("Button_Sound", "Checkmark_Sound", (LEFT_X, 135), T_SOUND),
        switch("Button_CrossHair", "Checkmark_CrossHair", (LEFT_X, 55), T_CROSSHAIR),
        switch("Button_AIQuality", "Checkmark_AIQuality", (LEFT_X, -25), T_AI),
        slider_row("SensivityRow", "Slider_Sensivity", T_SENS, (RIGHT_X, 215), 0, 1, 0.2, ("Text_SetValue", "20"),
                   [{"type": "SensivitySlider"}]),
        slider_row("MouseSensitivityRow", "Slider_MouseSensitivity", T_MOUSE, (RIGHT_X, 135), 0.1, 5, 1,
                   ("Text_MouseSensitivityValue", "1.00")),
        switch("Button_InvertY", "Checkmark_InvertY", (RIGHT_X, 55), T_INVERT, 24, -135, 330),
        slider_row("FieldOfViewRow", "Slider_FieldOfView", T_FOV, (RIGHT_X, -25), 60, 100, 60,
                   ("Text_FieldOfViewValue", "60")),
        quality_row((LEFT_X, -110)),
        button("Button_Reload", (-170, -230), (300, 84), T_RELOAD),
        button("Button_BackMainIn", (170, -230), (300, 84), T_MENU, sprite="UI/ButtonGreen"),
        button("Button_MoreGame", (-170, -230), (300, 84), T_MORE),
        button("Button_QuitGame", (170, -230), (300, 84), T_LEAVE, sprite="UI/ButtonGreen"),
        obj("Text_Version", [rect((300, 40), (0, -320)), text("", 22, "#9AA4B0")]),
    ])


def quit_layout(name, pos, leave, stay):
    return obj(name, [rect((700, 300), pos), image("UI/Panel", color=[0.13, 0.16, 0.2, 0.97], imageType="Sliced")], [
        label("Text_Ask", T_ASK, 38, pos=(0, 70), box=(640, 80)),
        button(leave, (-160, -70), (280, 88), T_YES, sprite="UI/ButtonGreen"),
        button(stay, (160, -70), (280, 88), T_NO),
    ])


def quit_window():
    return obj("QuitGame", [stretch(), {"type": "QuitGame"}], [
        quit_layout("Image_MiddleContent", (0, 0), "Button_LeaveGame", "Button_ContinuePlay"),
        quit_layout("Image_DownContent", (0, -200), "Button_DownLeaveGame", "Button_DownContinuePlay"),
    ])


def loading_window():
    return obj("Loading", [stretch(), {"type": "LoadingGame"}], [
        # Under the picture, which gives way to a banner: the menu never shows through.
        obj("Image_Backdrop", [stretch(), image(color=[0.05, 0.07, 0.1, 1])]),
        obj("Image_BigImg", [stretch(), image("UI/LoadingBackground", raycastTarget=False)]),
        obj("Image_SliderBg", [rect((900, 36), (0, -280)), image("UI/ProgressBarBg", imageType="Sliced")], [
            obj("Image_SliderContent", [stretch(), image("UI/ProgressBarFill", imageType="Filled", fillMethod="Horizontal",
                                                         fillOrigin=0, fillAmount=0)]),
        ]),
        # The tip sits over the picture's snow and fence: a dark band keeps it readable.
        obj("Image_TipsBg", [rect((1160, 96), (0, -205)), image("UI/Panel", color=[0, 0, 0, 0.6], imageType="Sliced",
                                                                   raycastTarget=False)]),
        obj("Text_Tips", [rect((1100, 80), (0, -205)), text("", 30, "#FFFFFF"), shadow()]),
    ])


TEMPLATES = {
    "UIInterface/Setting.json": setting_window(),
    "UIInterface/QuitGame.json": quit_window(),
    "UIInterface/Loading.json": loading_window(),
}
