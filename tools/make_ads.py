#!/usr/bin/env python3
"""Writes what the simulated ad network shows: the video window (Ads/VideoOverlay), the three banner
windows (Ads/BannerStandard, Ads/BannerSmart, Ads/BannerRectangle) and their pictures under data/Ads/.

Run from anywhere: tools/make_ads.py [data-dir]. The output is committed; a build needs no generator.
Layout is in the 1334 x 750 reference units of the canvas scaler; texts in the five languages.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

DATA = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))

from make_icons import (Canvas, circle, hex_color, mix, poly, rect as box, rrect, vertical)  # noqa: E402
from uidata import (BOTTOM, CENTER, TOP_LEFT, TOP_RIGHT, button, canvas, image, label, obj, rect, stretch,  # noqa: E402
                    value_text, write)

# Drawn over every window of the game.
VIDEO_ORDER = 1000
BANNER_ORDER = 900

T_AD = ("Ad", "广告", "廣告", "広告", "Anúncio")
T_HINT = ("Watch to the end to earn your reward", "看完视频即可获得奖励", "看完影片即可獲得獎勵",
          "最後まで見ると報酬がもらえます", "Assista até o fim para ganhar a recompensa")
T_SKIP = ("Skip", "跳过", "跳過", "スキップ", "Pular")
T_CLOSE = ("Close", "关闭", "關閉", "閉じる", "Fechar")
T_TEST_AD = ("Test ad", "测试广告", "測試廣告", "テスト広告", "Anúncio de teste")

SKY_TOP, SKY_BOTTOM = hex_color("2b6cb0"), hex_color("9fd3f5")
GRASS = hex_color("3f8f3a")
HILL = hex_color("2f6e2c")
SUN = hex_color("ffd54a")
WHITE = (255, 255, 255, 255)


def landscape(c, w, h):
    """A sunny field: the picture every simulated ad shows."""
    c.fill(box(0, 0, w, h), vertical(SKY_TOP, SKY_BOTTOM, 0, h * 0.7))
    c.fill(circle(w * 0.8, h * 0.28, h * 0.14), SUN)
    c.fill(poly((0, h * 0.72), (w * 0.3, h * 0.5), (w * 0.62, h * 0.74), (w, h * 0.56), (w, h), (0, h)), HILL)
    c.fill(box(0, h * 0.8, w, h * 0.2), GRASS)


def video_art(path):
    w, h = 480, 270
    c = Canvas(w, h)
    landscape(c, w, h)
    c.fill(circle(w / 2, h / 2, 46), (0, 0, 0, 110))
    c.fill(poly((w / 2 - 16, h / 2 - 24), (w / 2 + 26, h / 2), (w / 2 - 16, h / 2 + 24)), WHITE)
    c.save(path)


def banner_art(path, w, h):
    c = Canvas(w, h)
    landscape(c, w, h)
    # A frame and the corner badge of an ad.
    c.fill(rrect(2, 2, w - 4, h - 4, 6), (255, 255, 255, 40))
    c.fill(box(0, 0, min(w, 44), min(h, 22)), mix(hex_color("f2b01e"), WHITE, 0.1))
    c.save(path)


def video_window():
    return canvas("AdVideoOverlay", VIDEO_ORDER, children=[
        # Takes every tap: nothing under a playing video can be pressed.
        obj("Image_Background", [stretch(), image(color=[0.02, 0.02, 0.03, 0.96])]),
        obj("Image_Video", [rect((960, 540), (0, 10)), image("Ads/VideoArt", raycastTarget=False)]),
        label("Text_AdLabel", T_AD, 28, pos=(70, -34), box=(120, 44), anchor=TOP_LEFT, color="#FFD54A"),
        obj("Image_CountdownBack", [rect((76, 76), (-60, -48), TOP_RIGHT), image("UI/JoystickKnob",
                                                                                  color=[0, 0, 0, 0.6])], [
            value_text("Text_Countdown", "0", 36, box=(76, 76)),
        ]),
        button("Button_Skip", (-170, -48), (170, 64), T_SKIP, anchor=TOP_RIGHT, size=28),
        button("Button_Close", (-170, -48), (170, 64), T_CLOSE, anchor=TOP_RIGHT, size=28),
        label("Text_RewardHint", T_HINT, 28, pos=(0, 74), box=(1100, 44), anchor=BOTTOM),
        obj("Image_ProgressBack", [rect((960, 12), (0, 34), BOTTOM), image(color=[1, 1, 1, 0.25],
                                                                             raycastTarget=False)], [
            obj("Image_Progress", [stretch(), image(color=[1, 0.84, 0.29, 1], imageType="Filled",
                                                     fillMethod="Horizontal", fillAmount=0, raycastTarget=False)]),
        ]),
    ])


def banner_window(name, size, sprite):
    # The network moves Image_Banner to the banner's position; the rest of the screen stays free.
    w, h = size
    return canvas(name, BANNER_ORDER, children=[
        obj("Image_Banner", [rect(size, (0, 0), (0.5, 1), pivot=(0.5, 1)), image(sprite)], [
            label("Text_Banner", T_TEST_AD, 30 if h < 150 else 40, box=(w - 40, min(h, 60)),
                  pos=(0, 0 if h < 150 else -h / 2 + 40)),
        ]),
    ])


def main():
    ads = os.path.join(DATA, "Ads")
    os.makedirs(ads, exist_ok=True)
    video_art(os.path.join(ads, "VideoArt.png"))
    banners = [("BannerStandard", (640, 100), (320, 50)), ("BannerSmart", (1334, 100), (667, 50)),
               ("BannerRectangle", (450, 375), (300, 250))]
    for name, size, pixels in banners:
        banner_art(os.path.join(ads, name + "Art.png"), *pixels)
        write(DATA, "Ads/%s.json" % name, banner_window("Ad" + name, size, "Ads/%sArt" % name))
    write(DATA, "Ads/VideoOverlay.json", video_window())
    print("make_ads: wrote the video window and %d banners under %s" % (len(banners), ads))


if __name__ == "__main__":
    main()
