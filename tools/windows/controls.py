"""The controls window: every action with its keys and buttons, opened from the settings."""
from uidata import button, close_button, image, label, obj, rect, value_text

T_CONTROLS = ("Controls", "按键设置", "按鍵設定", "操作設定", "Controles")
T_RESET = ("Reset", "恢复默认", "恢復預設", "リセット", "Restaurar")

# The actions by their names in the code, with their names in the five languages (English,
# Chinese, Traditional, Japanese, Portuguese); the left column, then the right.
LEFT = [
    ("Fire", ("Fire", "开火", "開火", "射撃", "Atirar")),
    ("Scope", ("Scope", "瞄准镜", "瞄準鏡", "スコープ", "Mira telescópica")),
    ("NextWeapon", ("Next weapon", "下一把武器", "下一把武器", "次の武器", "Próxima arma")),
    ("PreviousWeapon", ("Previous weapon", "上一把武器", "上一把武器", "前の武器", "Arma anterior")),
    ("Reload", ("Reload", "换弹", "換彈", "リロード", "Recarregar")),
    ("Grenade", ("Grenade", "手雷", "手榴彈", "手榴弾", "Granada")),
    ("Pause", ("Pause", "暂停", "暫停", "一時停止", "Pausar")),
    ("Forward", ("Forward", "前进", "前進", "前進", "Frente")),
    ("Back", ("Back", "后退", "後退", "後退", "Trás")),
    ("Left", ("Left", "向左", "向左", "左へ", "Esquerda")),
    ("Right", ("Right", "向右", "向右", "右へ", "Direita")),
]
RIGHT = [(f"Weapon{n}", (f"Weapon {n}", f"武器 {n}", f"武器 {n}", f"武器 {n}", f"Arma {n}")) for n in range(1, 10)]

ROW_TOP = 250
ROW_STEP = 50


def row(action, texts, x, y):
    return obj("Row_" + action, [rect((560, 48), (x, y))], [
        label("Text_Action", texts, 24, pos=(-165, 0), box=(230, 44)),
        # Wide enough for the longest pair of names ("Botão esquerdo, Controle RT").
        obj("Button_Bind", [rect((330, 44), (115, 0)), image("UI/ButtonBlue", imageType="Sliced"), {"type": "Button"}], [
            value_text("Text_Bind", "", 20, box=(320, 44)),
        ]),
    ])


def controls_window():
    rows = [row(a, t, -295, ROW_TOP - i * ROW_STEP) for i, (a, t) in enumerate(LEFT)]
    rows += [row(a, t, 295, ROW_TOP - i * ROW_STEP) for i, (a, t) in enumerate(RIGHT)]
    return obj("ControlsPlane", [rect((1220, 720)), image("UI/Panel", color=[0.13, 0.16, 0.2, 0.97], imageType="Sliced"),
                                 {"type": "ControlsPlane"}], [
        label("Text_Title", T_CONTROLS, 44, pos=(0, 310), box=(600, 70)),
        close_button(pos=(560, 310)),
        *rows,
        value_text("Text_Message", "", 26, pos=(-130, -305), box=(900, 50)),
        button("Button_Reset", (450, -305), (240, 70), T_RESET, sprite="UI/ButtonGreen"),
    ])


TEMPLATES = {
    "UIInterface/ControlsPlane.json": controls_window(),
}
