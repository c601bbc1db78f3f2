#!/usr/bin/env python3
"""Smoke tests of the desktop game with no display: the program boots the real game (or a test
scene), plays window events from a file, takes screenshots and they are checked here.

Each case is one ctest:
  splash    the splash in English and Japanese: a picture, not a blank window; titles drawn
            where the engine laid them out, centred in their boxes
  start     the main menu reached through the splash in the five languages: a title and the bottom
            row's labels, different in each language; the menu differs from the splash
  settings  a click on Settings opens the settings window, and its button click is heard
            (SDL's disk audio driver writes the mix to a file)
  back      the back key (Escape) twice quits the game
  quit      the back key on the menu asks to quit; Leave quits the game
  widgets   the widget test scene: 9-slices, fills, pictures the right way up, raw images, rich
            text colours, grids, toggles, sliders, a text input typed into with its caret
  resize    the window resized while running: the canvas follows it
  mission   a mission in progress (Scene1, the built-in player playing) in English and Japanese:
            the 3D scene under the HUD, its clock and its localized label drawn
  pause     the pause button of a mission opens the settings window over the HUD: the window's
            dimming covers the HUD's buttons
  shop      the weapon shop opened from the menu in English and Japanese: the weapon's name and
            the turning preview drawn (the model fills its picture and has turned a moment later)
  hud       a level-40 mission on each map in English and Japanese, the built-in player
            fighting: the HUD's texts drawn and localized, no kill coins over the clock or the
            enemies counter or at the top edge; and the walk stick standing out on the snow map
  windows   every window around the missions in English and Japanese, reached by clicks as a
            player reaches them: the menu, the daily sign-in and its reward, the lucky draw and
            the reward of its free spin, the profile with its head picker and weapons panel,
            settings, the quit question, the shop, both leaderboards, the level panel, the loading
            window with its tip and the banner, and the result of a won and of a lost mission; each
            is a picture, not the bare menu, with its titles drawn and localized
            (windows_LANGUAGE_WINDOW.png)
  rate      three missions won by the built-in player in English and Japanese, back to level 1 by
            clicks each time: the rate panel over the third result, its texts drawn and localized;
            a click on the fourth star lights four stars and greys the e-mail button
  ads       the simulated ad network's windows: a rewarded video played from the menu in English
            and Japanese (countdown, "Ad" mark, the localized reward hint, the video's picture), and
            the mediation banner drawn at the top over the quit question (none with --ads none)
  promotion the recommended-game popup (the space key offers it once the embedded back-end's lists
            are in), its game's picture and caption drawn; and the more-games window opened from
            the settings in English and Japanese, a row per offered game with its icon; a row's
            Install button hands its store page to the desktop's URL handler (xdg-open)

The pictures stay in the output folder for a person to look at. Standard library only."""

import argparse
import array
import collections
import concurrent.futures
import math
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_smoke import decode_png  # noqa: E402

REFERENCE = (1334, 750)  # the canvas's reference size: one unit a pixel at this window size


class Picture:
    def __init__(self, path):
        self.path = path
        self.width, self.height, self.rows = decode_png(path)

    def at(self, x, y):
        return self.rows[y][x]

    def canvas_box(self, cx, cy, w, h):
        """A box given in canvas units (centre from the canvas centre, y up; width, height) as
        pixel bounds (x0, y0, x1, y1), y down. The canvases match the reference width."""
        s = self.width / REFERENCE[0]
        x0 = int(round(self.width / 2 + (cx - w / 2) * s))
        x1 = int(round(self.width / 2 + (cx + w / 2) * s))
        y0 = int(round(self.height / 2 - (cy + h / 2) * s))
        y1 = int(round(self.height / 2 - (cy - h / 2) * s))
        return max(0, x0), max(0, y0), min(self.width, x1), min(self.height, y1)

    def canvas_point(self, cx, cy):
        s = self.width / REFERENCE[0]
        return int(self.width / 2 + cx * s), int(self.height / 2 - cy * s)


def luminance(p):
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) // 1000


def edges(pic, box):
    """High-contrast neighbours in a box: what glyph outlines make."""
    x0, y0, x1, y1 = box
    n = 0
    for y in range(y0, y1):
        row = pic.rows[y]
        for x in range(x0, x1 - 1):
            if abs(luminance(row[x]) - luminance(row[x + 1])) > 90:
                n += 1
    return n


def ink(pic, background, box, threshold=60):
    """Pixels of a box that differ from the background picture, and their bounds."""
    x0, y0, x1, y1 = box
    bx = background.width / pic.width
    by = background.height / pic.height
    count, lo_x, lo_y, hi_x, hi_y = 0, 10**9, 10**9, -1, -1
    for y in range(y0, y1):
        row = pic.rows[y]
        brow = background.rows[min(background.height - 1, int(y * by))]
        for x in range(x0, x1):
            a, b = row[x], brow[min(background.width - 1, int(x * bx))]
            if max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > threshold:
                count += 1
                lo_x, lo_y, hi_x, hi_y = min(lo_x, x), min(lo_y, y), max(hi_x, x), max(hi_y, y)
    return count, (lo_x, lo_y, hi_x + 1, hi_y + 1)


def differing(a, b, box=None, threshold=40):
    x0, y0, x1, y1 = box or (0, 0, min(a.width, b.width), min(a.height, b.height))
    n = 0
    for y in range(y0, y1):
        ra, rb = a.rows[y], b.rows[y]
        for x in range(x0, x1):
            p, q = ra[x], rb[x]
            if max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2])) > threshold:
                n += 1
    return n


class Checks:
    def __init__(self):
        self.problems = []

    def expect(self, ok, message):
        if not ok:
            self.problems.append(message)
        return ok

    def not_blank(self, pic):
        counts = collections.Counter(px for row in pic.rows for px in row)
        common, n = counts.most_common(1)[0]
        total = pic.width * pic.height
        self.expect(len(counts) >= 64, f"{pic.path}: only {len(counts)} distinct colours")
        self.expect(n <= total * 0.6, f"{pic.path}: {100 * n / total:.0f}% of the picture is one colour {common}")

    def text_in_box(self, pic, name, box, reference=None, least_edges=40):
        found = edges(pic, box)
        base = edges(reference, box) if reference else 0
        self.expect(found >= base + least_edges,
                    f"{pic.path}: no text in the {name} box {box}: {found} glyph edges (background alone {base})")

    def centred(self, pic, background, name, box, tolerance):
        """The drawn text of a centred box is centred where the engine put it."""
        count, (ix0, iy0, ix1, iy1) = ink(pic, background, box)
        if not self.expect(count > 200, f"{pic.path}: the {name} has almost no ink ({count} pixels)"):
            return
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        icx, icy = (ix0 + ix1) / 2, (iy0 + iy1) / 2
        self.expect(abs(icx - cx) <= tolerance,
                    f"{pic.path}: the {name} is drawn {icx - cx:+.0f} px off its box's centre across")
        self.expect(abs(icy - cy) <= tolerance * 2,
                    f"{pic.path}: the {name} is drawn {icy - cy:+.0f} px off its box's centre down")
        self.expect(ix0 >= box[0] - 2 and ix1 <= box[2] + 2,
                    f"{pic.path}: the {name}'s ink {ix0}..{ix1} passes its box {box[0]}..{box[2]}")


class Runner:
    def __init__(self, args):
        self.a = args
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        if not args.xvfb:
            self.env["SDL_VIDEODRIVER"] = "offscreen"
        os.makedirs(args.out, exist_ok=True)

    def path(self, name):
        return os.path.join(self.a.out, name)

    def run(self, name, extra, events=None, home=None, env=None, expect_picture=True, timeout=120):
        """Runs the program; returns (exit code, stdout, picture or None)."""
        home = home or self.path(name + ".home")
        # A fresh player every time: the language and settings come from the command line.
        if os.path.isdir(home):
            for root, dirs, files in os.walk(home, topdown=False):
                for f in files:
                    os.remove(os.path.join(root, f))
                for d in dirs:
                    os.rmdir(os.path.join(root, d))
        cmd = [self.a.program, "--data", self.a.data, "--home", home] + extra
        shot = None
        if expect_picture:
            shot = self.path(name + ".png")
            if os.path.exists(shot):
                os.remove(shot)
            cmd += ["--screenshot", shot]
        if events is not None:
            script = self.path(name + ".events")
            with open(script, "w") as f:
                f.write(events)
            cmd += ["--events", script]
        if self.a.xvfb:
            cmd = ["xvfb-run", "-a"] + cmd
        run = subprocess.run(cmd, env=dict(self.env, **(env or {})), capture_output=True, text=True, timeout=timeout)
        sys.stderr.write(run.stderr)
        if run.returncode != 0 and tracer_crashed(run.stderr):
            # The leak checker's own thread-suspending tracer can crash on a busy machine as the
            # process ends (a fault of the sanitizer runtime, not of the game): once more.
            print(f"note: {name}: the leak checker's tracer crashed; running it again", file=sys.stderr)
            run = subprocess.run(cmd, env=dict(self.env, **(env or {})), capture_output=True, text=True, timeout=timeout)
            sys.stderr.write(run.stderr)
        if run.returncode != 0:
            raise SystemExit(f"FAIL: {' '.join(cmd)} exited with {run.returncode}")
        pic = None
        if expect_picture:
            if not os.path.exists(shot):
                raise SystemExit(f"FAIL: {' '.join(cmd)} wrote no screenshot")
            pic = Picture(shot)
        return run.returncode, run.stdout, pic


def tracer_crashed(stderr):
    """Whether the leak checker failed by itself, rather than finding a leak."""
    return "Tracer caught signal" in stderr and "LeakSanitizer has encountered a fatal error" in stderr


def splash_background(a):
    return Picture(os.path.join(a.data, "UI", "SplashBackground.png"))


def case_splash(r, c):
    background = splash_background(r.a)
    for lang in ("English", "Japanese"):
        _, _, pic = r.run("splash_" + lang, ["--lang", lang, "--after", "0.2"])
        c.not_blank(pic)
        title = pic.canvas_box(0, 150, 1100, 160)
        subtitle = pic.canvas_box(0, 50, 900, 60)
        c.text_in_box(pic, "title", title, background, 150)
        c.text_in_box(pic, "subtitle", subtitle, background, 60)
        c.centred(pic, background, "title", title, 12)
        c.centred(pic, background, "subtitle", subtitle, 12)
        # Away from the texts the picture is the background itself.
        lower = pic.canvas_box(0, -250, 1200, 200)
        c.expect(differing(pic, background, lower) < (lower[2] - lower[0]) * (lower[3] - lower[1]) // 100,
                 f"{pic.path}: the lower part is not the splash picture")


# The main menu, in canvas units: the title's box and the middle of the bottom row's labels.
MENU_TITLE = (130, 130, 900, 130)
MENU_BAR_Y = -315
SETTINGS_BUTTON = (0.5 + 537 / 1334, 0.5 - 327 / 750)  # the top bar's right end, as window fractions


def case_start(r, c):
    background = splash_background(r.a)
    _, _, splash = r.run("start_splash", ["--lang", "English", "--after", "0.2"])
    pics = {}
    for lang in ("English", "Chinese", "ChineseTraditional", "Japanese", "Portuguese"):
        _, _, pic = r.run("start_" + lang, ["--lang", lang, "--after", "2"])
        pics[lang] = pic
        c.not_blank(pic)
        c.text_in_box(pic, "title", pic.canvas_box(*MENU_TITLE), background, 150)
        for name, x in (("Lobby button", -534), ("Play button", 534)):
            c.text_in_box(pic, name, pic.canvas_box(x, MENU_BAR_Y, 240, 60), None, 20)
    title = pics["English"].canvas_box(*MENU_TITLE)
    for a, b in (("English", "Japanese"), ("English", "Chinese"), ("Chinese", "ChineseTraditional")):
        c.expect(differing(pics[a], pics[b], title) > 1000, f"the {a} and {b} start menus draw the same title")
    buttons = pics["English"].canvas_box(0, MENU_BAR_Y, 1000, 60)
    c.expect(differing(pics["English"], pics["Portuguese"], buttons) > 300,
             "the English and Portuguese start menus draw the same button labels")
    c.expect(differing(pics["English"], splash) > splash.width * splash.height // 20,
             "the start menu looks like the splash")


def case_settings(r, c):
    _, _, start = r.run("settings_before", ["--lang", "English", "--after", "3"])
    mix = r.path("settings.mix")
    if os.path.exists(mix):
        os.remove(mix)
    x, y = SETTINGS_BUTTON
    _, _, pic = r.run("settings", ["--lang", "English", "--after", "3"], events=f"1.5 click {x:.4f} {y:.4f}\n",
                      env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": mix})
    c.not_blank(pic)
    # The enemy AI row: the rows above it sit over the menu's title, which shows through the panel.
    ai = pic.canvas_box(-420, -26, 300, 60)
    c.text_in_box(pic, "enemy AI label", ai, start, 30)
    c.expect(differing(pic, start) > pic.width * pic.height // 10, "the click on Settings changed nothing")
    if c.expect(os.path.exists(mix), "the disk audio driver wrote no mix"):
        samples = array.array("h")
        with open(mix, "rb") as f:
            data = f.read()
        samples.frombytes(data[: len(data) // 2 * 2])
        loud = sum(1 for s in samples if abs(s) > 100)
        c.expect(loud >= 200, f"the button's click is not heard: {loud} loud samples of {len(samples)}")

    # Drawn at a lower resolution, the scene is stretched up under the menus: a window opened over
    # them must still show (it used to be drawn into the small picture and lost).
    _, _, scaled = r.run("settings_scaled", ["--lang", "English", "--after", "3", "--render-scale", "0.75"],
                         events=f"1.5 click {x:.4f} {y:.4f}\n")
    c.text_in_box(scaled, "enemy AI label at render scale 0.75", scaled.canvas_box(-420, -26, 300, 60), start, 30)


def case_back(r, c):
    _, out, _ = r.run("back", ["--frames", "900"], events="1.5 key Escape\n2.0 key Escape\n", expect_picture=False)
    c.expect("the game quit" in out, f"the back key twice did not quit the game: {out.strip()}")


def case_quit(r, c):
    # The back key on the menu asks first; Leave quits. The banner is loaded by then, so the
    # question sits low, under it.
    leave = (0.5 - 160 / 1334, 0.5 + 270 / 750)
    _, _, pic = r.run("quit_window", ["--lang", "English", "--after", "2.5"], events="1.5 key Escape\n")
    c.text_in_box(pic, "question", pic.canvas_box(0, -130, 640, 80), None, 40)
    _, out, _ = r.run("quit", ["--frames", "900"], expect_picture=False,
                      events=f"1.5 key Escape\n2.5 click {leave[0]:.4f} {leave[1]:.4f}\n")
    c.expect("the game quit" in out, f"Back and Leave did not quit the game: {out.strip()}")


# The widget scene (tests/desktop/data/Scenes/UiTest.json): points in canvas units and the
# colour each must show.
WIDGET_PROBES = [
    ("the 9-slice border keeps its 8 pixels", (-650 + 3, 250), (255, 255, 255)),
    ("the 9-slice middle fills the rest", (-650 + 40, 250), (200, 40, 40)),
    ("the 9-slice middle", (-450, 250), (200, 40, 40)),
    ("the fill covers its first quarter", (-650 + 80, 80), (0, 192, 0)),
    ("the fill leaves the rest", (-650 + 120, 80), (32, 32, 32)),
    ("a picture's top-left stays top-left", (-175, 275), (220, 30, 30)),
    ("a picture's top-right stays top-right", (-125, 275), (30, 200, 30)),
    ("a picture's bottom-left stays bottom-left", (-175, 225), (30, 30, 220)),
    ("a raw image's uvRect counts from the bottom", (-150, 120), (30, 30, 220)),
    ("a raw image shows the part its uvRect names", (-60, 120), (220, 30, 30)),
    ("grid cell 1", (-520, -90), (224, 64, 64)),
    ("grid cell 2", (-450, -90), (64, 224, 64)),
    ("grid cell 3", (-380, -90), (64, 64, 224)),
    ("grid cell 4 starts the second row", (-520, -160), (224, 224, 64)),
    ("a toggle that is on shows its mark", (-150, -40), (255, 208, 0)),
    ("a toggle that is off hides its mark", (-60, -40), (96, 96, 96)),
    ("the slider's fill reaches three quarters", (-100 - 150 + 200, -150), (48, 160, 255)),
    ("the slider's fill stops at its value", (-100 - 150 + 260, -150), (80, 80, 80)),
]


def case_widgets(r, c):
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
    saved = r.a.data
    r.a.data = data
    try:
        # Typed into the text input: the caret blinks (on for the first half of each second).
        x, y = 0.5 + 250 / 1334, 0.5 + 150 / 750
        events = f"0.5 click {x:.4f} {y:.4f}\n0.6 text Hello\n"
        _, _, on = r.run("widgets", ["--scene", "UiTest", "--after", "1.2"], events=events)
        _, _, off = r.run("widgets_caret_off", ["--scene", "UiTest", "--after", "1.7"], events=events)
        _, _, before = r.run("widgets_untouched", ["--scene", "UiTest", "--after", "1.2"])
    finally:
        r.a.data = saved
    for what, (cx, cy), want in WIDGET_PROBES:
        px = on.canvas_point(cx, cy)
        got = on.at(*px)
        c.expect(max(abs(g - w) for g, w in zip(got, want)) <= 12, f"{what}: {got} at {px}, not {want}")
    # Rich text: the <color> run is red, the rest white; the <size> run is larger.
    rich = on.canvas_box(200, 250, 600, 100)
    reds = sum(1 for yy in range(rich[1], rich[3]) for xx in range(rich[0], rich[2])
               if on.at(xx, yy)[0] > 200 and on.at(xx, yy)[1] < 90)
    c.expect(reds > 100, f"the <color> run draws no red ({reds} pixels)")
    background = Picture(before.path)
    for name, box in (("Japanese text", on.canvas_box(200, 70, 600, 70)),
                      ("centred text", on.canvas_box(200, 150, 600, 80))):
        c.text_in_box(on, name, box, None, 40)
    # A wrapped paragraph is drawn on the engine's lines: three bands of ink, one a line.
    wrapped = on.canvas_box(350, -45, 500, 90)
    inked = [any(luminance(on.at(xx, yy)) > 120 for xx in range(wrapped[0], wrapped[2]))
             for yy in range(wrapped[1], wrapped[3])]
    bands = sum(1 for i, row in enumerate(inked) if row and (i == 0 or not inked[i - 1]))
    c.expect(bands == 3, f"the wrapped text shows {bands} lines, not the engine's 3")
    # The placeholder goes once something is typed, and the typed word shows instead.
    field = on.canvas_box(250, -150, 400, 60)
    c.expect(differing(on, background, field) > 200, "typing into the text input changed nothing")
    # The caret: the only difference between the two moments, a thin upright bar in the field.
    diff = [(xx, yy) for yy in range(on.height) for xx in range(on.width) if on.at(xx, yy) != off.at(xx, yy)]
    if c.expect(diff, "no caret: the focused text input looks the same with the caret on and off"):
        xs = [p[0] for p in diff]
        ys = [p[1] for p in diff]
        c.expect(max(xs) - min(xs) <= 4 and max(ys) - min(ys) >= 25,
                 f"the caret is not a thin bar: {min(xs)}..{max(xs)} x {min(ys)}..{max(ys)}")
        c.expect(field[0] < min(xs) and max(xs) < field[2] and field[1] <= min(ys) and max(ys) <= field[3],
                 f"the caret is outside the text input: x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")
        # It stands after the typed word: right of the word's ink.
        count, (ix0, _, ix1, _) = ink(before, on, (field[0], field[1], min(xs) - 2, field[3]))
        c.expect(count > 50, "no typed text ahead of the caret")


def case_resize(r, c):
    _, _, pic = r.run("resize", ["--lang", "English", "--after", "2"], events="1.0 resize 800 600\n")
    c.expect((pic.width, pic.height) == (800, 600), f"the window is {pic.width} x {pic.height} after the resize")
    c.not_blank(pic)
    title = pic.canvas_box(*MENU_TITLE)
    c.text_in_box(pic, "title", title, None, 80)
    green = pic.at(*pic.canvas_point(-500, 140))
    c.expect(green[1] > 130 and green[1] > green[0] + 40, "the Daily reward button is not where the canvas puts it")


CASES = {
    "splash": case_splash,
    "start": case_start,
    "settings": case_settings,
    "back": case_back,
    "quit": case_quit,
    "widgets": case_widgets,
    "resize": case_resize,
}


def case_mission(r, c):
    _, _, splash = r.run("mission_splash", ["--lang", "English", "--after", "0.2"])
    pics = {}
    for lang in ("English", "Japanese"):
        _, _, pic = r.run("mission_" + lang, ["--lang", lang, "--scene", "Scene1", "--map", "ChooseMapBtn1",
                                              "--level", "1", "--bot", "head", "--after", "4"])
        pics[lang] = pic
        c.not_blank(pic)
        c.text_in_box(pic, "clock", pic.canvas_box(0, 335, 220, 64), None, 30)
        c.text_in_box(pic, "enemies label", pic.canvas_box(-80, 275, 140, 48), None, 10)
        c.expect(differing(pic, splash) > pic.width * pic.height // 5, f"{pic.path}: the mission looks like the splash")
    label = pics["English"].canvas_box(-80, 275, 140, 48)
    c.expect(differing(pics["English"], pics["Japanese"], label) > 100,
             "the English and Japanese missions draw the same enemies label")


CASES["mission"] = case_mission

HUD_LANGUAGES = ("English", "Japanese")


def coin_yellow(pic, box):
    """Pixels of the kill coins' yellow (#FFE27A and the gold coin) in a box: brighter and less
    blue than the desert's sunlit sand."""
    x0, y0, x1, y1 = box

    def coin(p):
        return p[0] > 235 and p[1] > 170 and p[2] < 130

    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if coin(pic.rows[y][x]))


def ring_luminance(pic, cx, cy, r0, r1):
    """Mean luminance of a ring around a canvas point (radii in canvas units)."""
    px, py = pic.canvas_point(cx, cy)
    s = pic.width / REFERENCE[0]
    total = n = 0
    for y in range(max(0, int(py - r1 * s)), min(pic.height, int(py + r1 * s) + 1)):
        for x in range(max(0, int(px - r1 * s)), min(pic.width, int(px + r1 * s) + 1)):
            if r0 <= math.hypot(x - px, y - py) / s <= r1:
                total += luminance(pic.at(x, y))
                n += 1
    return total / max(1, n)


def case_hud(r, c):
    runs = [(f"hud_{scene}_{lang}", ["--lang", lang, "--scene", scene, "--map", "ChooseMapBtn" + scene[-1],
                                      "--level", "40", "--bot", "head", "--after", "5"])
            for scene in ("Scene1", "Scene2", "Scene3", "Scene4") for lang in HUD_LANGUAGES]
    # The snow map with nothing zoomed: the walk stick over bright ground.
    runs.append(("hud_snow_stick", ["--lang", "English", "--scene", "Scene3", "--map", "ChooseMapBtn3",
                                    "--level", "1", "--after", "2"]))
    # Two programs at a time: each mostly waits on its own software renderer.
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        pics = dict(zip((name for name, _ in runs), pool.map(lambda run: r.run(*run)[2], runs)))
    for name, pic in pics.items():
        if name == "hud_snow_stick":
            continue
        c.not_blank(pic)
        c.text_in_box(pic, "clock", pic.canvas_box(0, 335, 220, 64), None, 30)
        c.text_in_box(pic, "enemies label", pic.canvas_box(-75, 275, 140, 48), None, 10)
        c.text_in_box(pic, "ammunition", pic.canvas_box(442, 166, 210, 36), None, 10)
        over = coin_yellow(pic, pic.canvas_box(0, 309, 300, 116))
        c.expect(over < 40, f"{pic.path}: kill coins drawn over the clock or the enemies counter ({over} pixels)")
        edge = coin_yellow(pic, (0, 0, pic.width, 6))
        c.expect(edge == 0, f"{pic.path}: kill coins cut at the top edge ({edge} pixels)")
    for scene in ("Scene1", "Scene2", "Scene3", "Scene4"):
        english, japanese = pics[f"hud_{scene}_English"], pics[f"hud_{scene}_Japanese"]
        label = english.canvas_box(-75, 275, 140, 48)
        c.expect(differing(english, japanese, label) > 100, f"{scene}: the enemies label is the same in Japanese")
    snow = pics["hud_snow_stick"]
    stick = ring_luminance(snow, -487, -205, 62, 112)
    ground = ring_luminance(snow, -487, -205, 128, 150)
    c.expect(ground - stick >= 60,
             f"{snow.path}: the walk stick hardly stands out on the snow (luminance {stick:.0f} on {ground:.0f})")


CASES["hud"] = case_hud


def case_pause(r, c):
    mission = ["--lang", "English", "--scene", "Scene1", "--map", "ChooseMapBtn1", "--level", "1", "--after", "3"]
    _, _, plain = r.run("pause_before", mission)
    x, y = 1 - 60 / 1334, 50 / 750  # the HUD's pause button, in the top right corner
    _, _, pause = r.run("pause", mission, events=f"1.5 click {x:.4f} {y:.4f}\n")
    c.text_in_box(pause, "Music label", pause.canvas_box(-420, 215, 300, 60), plain, 30)
    # Drawn over the HUD, the window's frame dims the pause button: its sharp edges go.
    button = pause.canvas_box(667 - 60, 375 - 50, 80, 80)
    dimmed, bare = edges(pause, button), edges(plain, button)
    c.expect(dimmed * 2 < bare, f"{pause.path}: the HUD's pause button is drawn over the settings window "
                                f"({dimmed} sharp edges, {bare} without the window)")


CASES["pause"] = case_pause


SHOP_BUTTON = (0.5, 0.5 + 315 / 750)  # the bottom row's third cell, as window fractions


def preview_colours(pic, box):
    """Distinct colours in a box, coarsely quantised: a shaded model has many, a flat panel few."""
    x0, y0, x1, y1 = box
    return len({(p[0] // 16, p[1] // 16, p[2] // 16) for y in range(y0, y1) for p in pic.rows[y][x0:x1]})


def case_shop(r, c):
    x, y = SHOP_BUTTON
    _, _, menu = r.run("shop_menu", ["--lang", "English", "--after", "3"])
    pics = {}
    for lang in ("English", "Japanese"):
        for at in ("3", "4.5"):
            _, _, pics[lang, at] = r.run(f"shop_{lang}_{at}", ["--lang", lang, "--after", at],
                                         events=f"2.0 click {x:.4f} {y:.4f}\n")
    # Three pages on (position 2 stepped over): a rifle, in the longest language.
    nx, ny = 0.5 + 125 / 1334, 0.5 + 5 / 750
    pages = "".join(f"{t} click {nx:.4f} {ny:.4f}\n" for t in (2.5, 2.8, 3.1))
    _, _, pics["Portuguese", "4"] = r.run("shop_Portuguese_rifle", ["--lang", "Portuguese", "--after", "4"],
                                          events=f"2.0 click {x:.4f} {y:.4f}\n" + pages)
    preview = menu.canvas_box(-250, -5, 600, 300)  # the preview's picture, in the weapon page
    for (lang, at), pic in pics.items():
        c.not_blank(pic)
        c.expect(differing(pic, menu) > pic.width * pic.height // 5, f"{pic.path}: the shop looks like the menu")
        c.text_in_box(pic, "weapon name", pic.canvas_box(420, 140, 420, 64), None, 20)
        if lang != "Portuguese":  # an owned rifle has no Buy button
            c.text_in_box(pic, "Buy button", pic.canvas_box(420, -265, 300, 96), None, 20)
        colours = preview_colours(pic, preview)
        c.expect(colours >= 12, f"{pic.path}: no shaded model in the preview ({colours} colours)")
    rifle = pics["Portuguese", "4"]
    c.expect(differing(rifle, pics["English", "3"], preview) > 2000, f"{rifle.path}: the rifle looks like the grenade")
    for lang in ("English", "Japanese"):
        turned = differing(pics[lang, "3"], pics[lang, "4.5"], preview)
        c.expect(turned > 500, f"the {lang} preview did not turn in 1.5 s ({turned} pixels changed)")
    tab = pics["English", "3"].canvas_box(-120, 250, 210, 60)
    c.expect(differing(pics["English", "3"], pics["Japanese", "3"], tab) > 100,
             "the English and Japanese shops draw the same tab label")


CASES["shop"] = case_shop


def window_fraction(cx, cy):
    """A canvas point (units from the centre, y up) as window fractions from the top-left."""
    return 0.5 + cx / REFERENCE[0], 0.5 - cy / REFERENCE[1]


# Where the windows' buttons are, in canvas units, from the templates (data/UIInterface/*.json,
# made by tools/windows/*.py). The menu's bottom row is a grid of cells a fifth of the screen wide
# (lobby, maps, shop, ranking, play), so its five buttons sit at -534, -267, 0, 267 and 534.
MENU_SIGN_IN = (-500, 150)     # MapChoosePlane: MenuCentre/Button_SignIn
MENU_LUCK_DRAW = (-500, 40)    # MenuCentre/Button_LuckDraw
MENU_PROFILE = (-452, 327)     # TopPlane/Button_SelfInfo
MENU_SETTINGS = (537, 327)     # TopPlane/Button_Setting
MENU_MAPS = (-267, -315)       # BottomPlane/BottomGrid/Button_Map
MENU_SHOP = (0, -315)          # BottomPlane/BottomGrid/Button_Shop
MENU_RANK = (267, -315)        # BottomPlane/BottomGrid/Button_Rank
MENU_PLAY = (534, -315)        # BottomPlane/BottomGrid/Button_Play: with the level panel up, plays its level
SIGN_IN_DAY1 = (-375, 80)      # SignInPlane: SignInItemParent/Day1
SIGN_IN_CLOSE = (540, 300)     # SignInPlane: Button_Close
REWARD_CLOSE = (0, 0)          # either window's RecieveReward/Button_CloseGift, the whole window
LUCK_DRAW_SPIN = (0, -35)      # LuckDrawPlane: CommonLuckDraw/Button_LuckDraw
LUCK_DRAW_CLOSE = (540, 310)   # LuckDrawPlane: Button_Close
PROFILE_HEADS = (-380, -50)    # SelfProfile: Panel/SelfInfoPlane/Button_ChangeSelfHead
PROFILE_WEAPONS = (-380, -150)  # Panel/SelfInfoPlane/Button_Weapons
PROFILE_BACK = (0, -250)       # Panel/ChangeHeadPlane/Button_Back and Panel/ChangeWeaponPlane/Button_Back
PROFILE_CLOSE = (510, 282)     # Panel/Button_Close
SETTINGS_CLOSE = (570, 310)    # Setting: Button_Close
QUIT_STAY = (160, -270)        # QuitGame: Image_DownContent/Button_DownContinuePlay (under the banner)
SHOP_BACK = (-557, 250)        # ShopPlane: Button_Back
BOARD_KILLS = (-465, 90)       # LeaderBoard: Panel/Button_Kill
BOARD_CLOSE = (568, 310)       # LeaderBoard: Panel/Button_Close

# A spin of the wheel runs 14.6 to 15.6 s before its reward panel opens (by the seeded draw), and
# the panel takes 0.4 s more to grow.
SPIN_SECONDS = 16.5

# Boxes of each window's title or labels, in canvas units (centre x, y, width, height), where text
# must be drawn and must read differently in Japanese.
WINDOW_TEXTS = {
    "menu": [("title", MENU_TITLE)],
    "signin": [("title", (0, 292, 700, 70)), ("Day 2 label", (-125, 166, 210, 50))],
    "signin_reward": [("You got", (0, 190, 560, 70)), ("closing hint", (0, -300, 700, 50))],
    "luckdraw": [("title", (0, 305, 700, 70))],
    "luckdraw_reward": [("You got", (0, 190, 560, 70)), ("closing hint", (0, -300, 700, 50))],
    "profile": [("title", (0, 282, 500, 64)), ("head button", (-380, -50, 280, 60))],
    "profile_heads": [("title", (0, 270, 600, 64)), ("back button", PROFILE_BACK + (240, 60))],
    "profile_weapons": [("title", (0, 270, 600, 64)), ("back button", PROFILE_BACK + (240, 60))],
    "settings": [("title", (0, 305, 500, 70)), ("Music label", (-420, 215, 300, 60)),
                 ("mouse sensitivity label", (145, 135, 290, 60)), ("field of view label", (145, -25, 290, 60))],
    "quit": [("question", (0, -130, 640, 80)), ("Leave button", (-160, -270, 260, 60))],
    "shop": [("tab", (-120, 250, 210, 60)), ("Back button", (-557, 250, 160, 60))],
    "leaderboard": [("title", (135, 302, 300, 56)), ("Kills tab", (-465, 90, 220, 56)),
                    ("column names", (135, 234, 880, 36)), ("downloading notice", (135, -154, 740, 60))],
    "leaderboard_kills": [("title", (135, 302, 300, 56))],
    "maps": [("choosing tip", (-557, 142, 200, 160)), ("first map's name", (-278, 101, 270, 44))],
    "loading": [("tip", (0, -205, 1100, 80))],
    "win": [("title", (0, 262, 900, 90)), ("Next button", (330, -262, 260, 70))],
    "loss": [("title", (0, 262, 900, 90)), ("Replay button", (330, -262, 260, 70))],
}
# Texts that are the same in every language: the level toggle's "1-1".
WINDOW_SAME_TEXTS = {"maps": [("first level", (-40, 207, 136, 104))]}
# A panel opened inside a window must change the window it is opened from.
WINDOW_PARENTS = {"signin_reward": "signin", "luckdraw_reward": "luckdraw", "profile_heads": "profile",
                  "profile_weapons": "profile", "leaderboard_kills": "leaderboard"}


class Moves:
    """Window events on a clock: each move waits `then` seconds before the next."""

    def __init__(self, start):
        self.t = start
        self.lines = []
        self.shots = []

    def click(self, point, then=0.5):
        x, y = window_fraction(*point)
        self.lines.append(f"{self.t:.2f} click {x:.4f} {y:.4f}")
        self.t += then
        return self

    def key(self, name, then=1.0):
        self.lines.append(f"{self.t:.2f} key {name}")
        self.t += then
        return self

    def shot(self, name, then=0.5):
        self.lines.append(f"{self.t:.2f} shot {{shot:{name}}}")
        self.shots.append(name)
        self.t += then
        return self


def play_shots(r, run, lang, moves, extra=()):
    """Plays the moves in one run of the game; returns its screenshots by name, kept in the output
    folder as windows_LANGUAGE_NAME.png."""
    paths = {name: os.path.abspath(r.path(f"windows_{lang}_{name}.png")) for name in moves.shots}
    events = "\n".join(moves.lines)
    for name, path in paths.items():
        events = events.replace(f"{{shot:{name}}}", path)
        if os.path.exists(path):
            os.remove(path)
    frames = int(math.ceil(moves.t * 60))
    # Offline, so the moves meet the same windows at the same times (the leaderboard waits for a login).
    # A long run draws every one of its frames: on a loaded machine the software renderer may
    # take a few seconds for each second of play.
    r.run(run, ["--lang", lang, "--backend", "offline", "--frames", str(frames)] + list(extra), events=events + "\n",
          expect_picture=False, timeout=max(120, 60 + 5 * moves.t))
    missing = [path for path in paths.values() if not os.path.exists(path)]
    if missing:
        raise SystemExit(f"FAIL: {run} wrote no {', '.join(missing)}")
    return {name: Picture(path) for name, path in paths.items()}


def reward_moves():
    """The daily sign-in (day 1 collected) and the lucky draw (the free spin), from the menu."""
    m = Moves(2.5)
    m.click(MENU_SIGN_IN, 1.0).shot("signin").click(SIGN_IN_DAY1, 1.2).shot("signin_reward")
    m.click(REWARD_CLOSE).click(SIGN_IN_CLOSE)
    m.click(MENU_LUCK_DRAW, 1.0).shot("luckdraw").click(LUCK_DRAW_SPIN, SPIN_SECONDS).shot("luckdraw_reward")
    return m


def menu_moves():
    """The menu itself, the profile and its two panels, settings, quit, the shop, both leaderboards,
    the level panel and the loading window of the level it plays."""
    m = Moves(2.5).shot("menu")
    m.click(MENU_PROFILE, 1.0).shot("profile")
    m.click(PROFILE_HEADS, 1.0).shot("profile_heads").click(PROFILE_BACK)
    m.click(PROFILE_WEAPONS, 1.0).shot("profile_weapons").click(PROFILE_BACK).click(PROFILE_CLOSE)
    m.click(MENU_SETTINGS, 1.0).shot("settings").click(SETTINGS_CLOSE)
    m.key("Escape").shot("quit").click(QUIT_STAY)
    m.click(MENU_SHOP, 1.0).shot("shop").click(SHOP_BACK)
    m.click(MENU_RANK, 1.0).shot("leaderboard").click(BOARD_KILLS, 0.5).shot("leaderboard_kills").click(BOARD_CLOSE)
    m.click(MENU_MAPS, 1.0).shot("maps")
    # The banner loaded a second after start holds the window 5 s: the shot falls inside them.
    m.click(MENU_PLAY, 1.0).shot("loading", 0.1)
    return m


def case_windows(r, c):
    # The quickest honest results: the built-in player wins level 1 of the desert in about 12 s and
    # loses level 40 of the forest, shooting wide, in about 23 s, after the 5 s revival offer it
    # lets run out (a video is loaded); the window opens 2 s after.
    runs = []
    for lang in HUD_LANGUAGES:
        runs += [(f"windows_rewards_{lang}", lang, reward_moves(), ()),
                 (f"windows_menus_{lang}", lang, menu_moves(), ()),
                 (f"windows_loss_{lang}", lang, Moves(32).shot("loss"),
                  ("--scene", "Scene4", "--map", "ChooseMapBtn4", "--level", "40", "--bot", "miss")),
                 (f"windows_win_{lang}", lang, Moves(14.5).shot("win"),
                  ("--scene", "Scene1", "--map", "ChooseMapBtn1", "--level", "1", "--bot", "head"))]
    # The longest runs first, three at a time: each mostly waits on its own software renderer.
    runs.sort(key=lambda run: -run[2].t)
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        done = list(pool.map(lambda run: (run[1], play_shots(r, *run)), runs))
    pics = collections.defaultdict(dict)
    for lang, shots in done:
        pics[lang].update(shots)
    for lang in HUD_LANGUAGES:
        menu = pics[lang]["menu"]
        for name, pic in pics[lang].items():
            if name != "loading":  # with a banner the loading window is a plain backdrop, by design
                c.not_blank(pic)
            if name != "menu":
                c.expect(differing(pic, menu) > pic.width * pic.height // 10, f"{pic.path}: looks like the bare menu")
            for what, box in WINDOW_TEXTS[name] + WINDOW_SAME_TEXTS.get(name, []):
                c.text_in_box(pic, what, pic.canvas_box(*box), None, 30)
            if name in WINDOW_PARENTS:
                parent = pics[lang][WINDOW_PARENTS[name]]
                c.expect(differing(pic, parent) > pic.width * pic.height // 20,
                         f"{pic.path}: looks like the window it was opened from ({parent.path})")
    for lang in HUD_LANGUAGES:
        # The mediation banner at the top of the loading window, in place of its big picture.
        loading = pics[lang]["loading"]
        sun = loading.at(*loading.canvas_point(135, 270))
        c.expect(sun[0] > 200 and sun[1] > 170 and sun[2] < 140, f"{loading.path}: no banner at the top ({sun})")
        # ... over the window's own backdrop: the menu does not show through.
        changed = differing(loading, pics[lang]["maps"], loading.canvas_box(0, 0, *REFERENCE))
        c.expect(changed > loading.width * loading.height // 3, f"{loading.path}: the menu shows through the loading window")
    for name, english in pics["English"].items():
        japanese = pics["Japanese"][name]
        for what, box in WINDOW_TEXTS[name]:
            b = english.canvas_box(*box)
            c.expect(differing(english, japanese, b) > 100,
                     f"{name}: the {what} reads the same in English and Japanese ({english.path}, {japanese.path})")


CASES["windows"] = case_windows

# The recommended-game popup (MapChoosePlane: AdHighlyRecommented) and the more-games window
# (MoreGame), from tools/windows/promotion.py.
POPUP_CAPTION = (0, 262, 480, 60)    # AnimationLayerTrans/Text_Recommend
POPUP_PICTURE = (0, 30, 360, 360)    # AnimationLayerTrans/Image_App
POPUP_BUTTON = (0, -222, 300, 70)    # AnimationLayerTrans/Button_DownLoad
SETTINGS_MORE_GAMES = (-170, -230)   # Setting: Button_MoreGame
MORE_TITLE = (0, 315, 600, 70)       # MoreGame: Text_Title
MORE_FIRST_INSTALL = (-100, 153)     # MoreGame: the first row's Button_Install
# The rows' icons: two columns of 570-wide rows in the grid, the icon 210 left of a row's centre.
MORE_ROW_ICONS = [(-505, 154, 110, 110), (85, 154, 110, 110), (-505, -14, 110, 110), (85, -14, 110, 110)]


def case_promotion(r, c):
    _, _, menu = r.run("promotion_menu", ["--lang", "English", "--backend", "offline", "--after", "5"])
    # The space key of a keyboard offers the popup, once the embedded service's lists are in.
    _, _, popup = r.run("promotion_popup", ["--lang", "English", "--after", "5"], events="3.5 key Space\n")
    c.not_blank(popup)
    c.expect(differing(popup, menu) > popup.width * popup.height // 4, f"{popup.path}: no popup over the menu")
    c.text_in_box(popup, "popup caption", popup.canvas_box(*POPUP_CAPTION), None, 30)
    c.text_in_box(popup, "popup button", popup.canvas_box(*POPUP_BUTTON), None, 30)
    colours = preview_colours(popup, popup.canvas_box(*POPUP_PICTURE))
    c.expect(colours >= 8, f"{popup.path}: no game picture in the popup ({colours} colours)")
    x, y = window_fraction(*MENU_SETTINGS)
    mx, my = window_fraction(*SETTINGS_MORE_GAMES)
    events = f"2.0 click {x:.4f} {y:.4f}\n3.0 click {mx:.4f} {my:.4f}\n"
    pics = {}
    for lang in HUD_LANGUAGES:
        _, _, pic = r.run("promotion_more_" + lang, ["--lang", lang, "--backend", "offline", "--after", "4.5"],
                          events=events)
        pics[lang] = pic
        c.not_blank(pic)
        c.expect(differing(pic, menu) > pic.width * pic.height // 4, f"{pic.path}: looks like the menu")
        c.text_in_box(pic, "more-games title", pic.canvas_box(*MORE_TITLE), None, 30)
        for box in MORE_ROW_ICONS:
            colours = preview_colours(pic, pic.canvas_box(*box))
            c.expect(colours >= 6, f"{pic.path}: no game icon in the row at {box[:2]} ({colours} colours)")
    title = pics["English"].canvas_box(*MORE_TITLE)
    c.expect(differing(pics["English"], pics["Japanese"], title) > 100,
             "the English and Japanese more-games windows draw the same title")

    # A row's Install button hands the game's store page to the desktop's handler: here an
    # xdg-open of our own on the PATH that writes down what it was given.
    opened = r.path("promotion_opened.txt")
    fake = r.path("bin")
    os.makedirs(fake, exist_ok=True)
    with open(os.path.join(fake, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{opened}"\n')
    os.chmod(os.path.join(fake, "xdg-open"), 0o755)
    if os.path.exists(opened):
        os.remove(opened)
    ix, iy = window_fraction(*MORE_FIRST_INSTALL)
    r.run("promotion_install", ["--lang", "English", "--backend", "offline", "--after", "5.5"],
          events=events + f"4.5 click {ix:.4f} {iy:.4f}\n",
          env={"PATH": fake + os.pathsep + r.env.get("PATH", os.defpath)})
    for _ in range(50):  # the handler runs on its own; give it a moment
        if os.path.exists(opened):
            break
        time.sleep(0.1)
    urls = open(opened).read().split() if os.path.exists(opened) else []
    c.expect(urls == ["https://play.google.com/store/apps/details?id=com.longshotgames.tankassault"],
             f"the Install button opened {urls}, not the first game's store page")


CASES["promotion"] = case_promotion


# The rate panel (RatePlane, made by tools/windows/rate.py): the result's Next button, the level
# panel's first level and its Play button lead back into level 1 of the desert.
RESULT_NEXT = (330, -262)      # Settlement: Button_Next
LEVEL_ONE = (-40, 207)         # MapChoosePlane: the level panel's Level1
RATE_STAR = (124, 40)          # RatePlane: Content/Stars/Button_Star4; the stars are 124 apart
RATE_TEXTS = [("title", (0, 190, 600, 70)), ("hint", (0, -60, 700, 50)), ("Rate button", (-170, -165, 260, 60)),
              ("e-mail button", (170, -165, 260, 60))]
RATE_MAIL = (170, -135, 250, 14)  # the e-mail button's picture above its caption


def mean_colour(pic, box):
    x0, y0, x1, y1 = box
    pixels = [p for y in range(y0, y1) for p in pic.rows[y][x0:x1]]
    return [sum(p[i] for p in pixels) / len(pixels) for i in range(3)]


def rate_moves():
    """Level 1 won three times by the built-in player: the results open at about 14 s, 30 s and
    52 s, the last with the panel popping in over it. The first mission is the run's own scene;
    the other two load through the loading window, which holds the banner loaded a second after
    start for 5 s."""
    m = Moves(15.0)
    m.click(RESULT_NEXT, 1.6).click(LEVEL_ONE, 0.5).click(MENU_PLAY, 13.9)
    m.click(RESULT_NEXT, 1.5).click(LEVEL_ONE, 0.5).click(MENU_PLAY, 24.0)
    m.shot("rate").click(RATE_STAR, 1.0).shot("rate_four")
    return m


def case_rate(r, c):
    runs = [(f"rate_{lang}", lang, rate_moves(), ("--scene", "Scene1", "--map", "ChooseMapBtn1", "--level", "1",
                                                  "--bot", "head")) for lang in HUD_LANGUAGES]
    # One language after the other: each run is long, and the software renderer takes every core.
    pics = {run[1]: play_shots(r, *run) for run in runs}
    for lang in HUD_LANGUAGES:
        panel, four = pics[lang]["rate"], pics[lang]["rate_four"]
        c.not_blank(panel)
        for what, box in RATE_TEXTS:
            c.text_in_box(panel, what, panel.canvas_box(*box), None, 30)
        lit = differing(panel, four, four.canvas_box(RATE_STAR[0], RATE_STAR[1], 100, 100))
        c.expect(lit > 2000, f"{four.path}: the fourth star did not light up ({lit} pixels changed)")
        unlit = differing(panel, four, four.canvas_box(RATE_STAR[0] + 124, RATE_STAR[1], 100, 100))
        c.expect(unlit < 200, f"{four.path}: the fifth star changed with the fourth ({unlit} pixels)")
        blue, grey = mean_colour(panel, panel.canvas_box(*RATE_MAIL)), mean_colour(four, four.canvas_box(*RATE_MAIL))
        c.expect(blue[2] - blue[0] > 60, f"{panel.path}: the e-mail button is not its own blue ({blue})")
        c.expect(abs(grey[2] - grey[0]) < 25, f"{four.path}: the e-mail button did not turn grey ({grey})")
    english, japanese = pics["English"]["rate"], pics["Japanese"]["rate"]
    for what, box in RATE_TEXTS:
        b = english.canvas_box(*box)
        c.expect(differing(english, japanese, b) > 100,
                 f"rate: the {what} reads the same in English and Japanese ({english.path}, {japanese.path})")


CASES["rate"] = case_rate
def _canvas_fraction(cx, cy):
    """A point in canvas units as the fractions of the window that a click event takes."""
    return 0.5 + cx / REFERENCE[0], 0.5 - cy / REFERENCE[1]


def case_ads(r, c):
    # The simulated ad network's windows. The menu's coins-for-a-video button shows once a video
    # has loaded (its check runs every 2 s); a click plays the video in its own window over the
    # menu: the countdown, the "Ad" mark and the reward hint, localized, and the video's picture.
    fx, fy = _canvas_fraction(-500, -71)
    _, _, menu = r.run("ads_menu", ["--lang", "English", "--after", "4.5"])
    hints = {}
    for lang in ("English", "Japanese"):
        _, _, pic = r.run("ads_video_" + lang, ["--lang", lang, "--after", "4.5"], events=f"3.0 click {fx:.4f} {fy:.4f}\n")
        c.not_blank(pic)
        c.expect(differing(pic, menu) > pic.width * pic.height // 3, f"{pic.path}: no video window over the menu")
        c.text_in_box(pic, "countdown", pic.canvas_box(607, 327, 76, 76), None, 8)
        c.text_in_box(pic, "Ad mark", pic.canvas_box(-597, 341, 120, 44), None, 8)
        hint = pic.canvas_box(0, -301, 1100, 44)
        c.text_in_box(pic, "reward hint", hint, None, 40)
        sun = pic.at(*pic.canvas_point(288, 129))
        c.expect(sun[0] > 200 and sun[1] > 170 and sun[2] < 140, f"{pic.path}: the video's picture is not drawn ({sun})")
        hints[lang] = (pic, hint)
    (en, box), (ja, _) = hints["English"], hints["Japanese"]
    c.expect(differing(en, ja, box) > 200, "the reward hint reads the same in English and Japanese")

    # The quit question with the mediation banner loaded: the banner drawn at the top, its
    # picture and its "Test ad" label, the question under it.
    _, _, pic = r.run("ads_banner", ["--lang", "English", "--after", "2.5"], events="2.0 key Escape\n")
    sun = pic.at(*pic.canvas_point(135, 270))
    c.expect(sun[0] > 200 and sun[1] > 170 and sun[2] < 140, f"{pic.path}: no banner picture at the top ({sun})")
    c.text_in_box(pic, "banner label", pic.canvas_box(0, 40, 410, 60), None, 40)
    c.text_in_box(pic, "question", pic.canvas_box(0, -130, 640, 80), None, 40)
    # With no ad network there is no banner: the question stays in the middle.
    _, _, bare = r.run("ads_none_banner", ["--lang", "English", "--after", "2.5", "--ads", "none"],
                       events="2.0 key Escape\n")
    c.expect(differing(pic, bare, bare.canvas_box(0, 187, 450, 375)) > 20000, "the banner is drawn with --ads none")
    c.text_in_box(bare, "question", bare.canvas_box(0, 70, 640, 80), None, 40)


CASES["ads"] = case_ads


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--out", required=True, help="folder for the screenshots and homes")
    ap.add_argument("--xvfb", action="store_true", help="run under xvfb-run -a instead of SDL's offscreen driver")
    ap.add_argument("case", choices=sorted(CASES))
    a = ap.parse_args()
    checks = Checks()
    CASES[a.case](Runner(a), checks)
    for p in checks.problems:
        print(f"FAIL: {p}", file=sys.stderr)
    if checks.problems:
        return 1
    print(f"ok: {a.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
