"""The loading screens (gui/loading_screen_*.gui, loadingscreen_logos.xml).

images/loading_background.png  the loading screens' ground, 1366 x 939: a
                          night-blue sky with a gold glow and, round the
                          indicator's place, a dark groove whose inside is
                          flat (20, 14, 10) (LOADING_GROOVE)
images/loading_border.png  a 16 x 854 wooden strip, the wide-screen borders
images/loading_indicator.png  the progress bar, 600 x 24, flat gold
                          (232, 176, 64) inside a one-pixel dark rim
                          (LOADING_BAR); a pixel test reads both the bar and
                          the groove back from the window
images/loading_logo.png   the studio's emblem cut round from its title card"""
import os
import sys

from PIL import Image

import demo_paint as paint

from .splash import SPLASH_H, SPLASH_W, studio_card

LOADING_GROOVE = (20, 14, 10)
LOADING_BAR = (232, 176, 64)


def loading_background():
    size = (SPLASH_W, SPLASH_H)
    shade = paint.MENU
    ground = paint.vertical_gradient(size, [(0.0, shade["deep"]), (0.75, shade["blue"]), (1.0, shade["deep"])])
    paint.glow(ground, (683, 420), 520, shade["light"], 0.35)
    paint.vignette(ground, 0.5)
    # The groove round the indicator (383, 865, 600 x 24 on the screen).
    paint.soft_shape(ground, lambda d: d.rectangle((375, 857, 991, 896), fill=255), paint.UI["wood_dark"])
    paint.soft_shape(ground, lambda d: d.rectangle((378, 860, 988, 893), fill=255), paint.UI["gold_dark"])
    paint.soft_shape(ground, lambda d: d.rectangle((381, 863, 985, 890), fill=255), LOADING_GROOVE)
    return ground.convert("RGB")


def loading_border():
    strip = paint.vertical_gradient((16, 854), [(0.0, paint.UI["wood"]), (1.0, paint.UI["wood_dark"])])
    paint.soft_shape(strip, lambda d: d.line((11, 0, 11, 853), fill=255, width=2), paint.UI["gold"])
    return strip


def loading_indicator():
    bar = paint.flat((600, 24), LOADING_BAR)
    paint.soft_shape(bar, lambda d: d.rectangle((0, 0, 599, 23), outline=255, width=1), paint.UI["wood_dark"])
    return bar


def write_pictures(data):
    images = os.path.join(data, "images")
    background = loading_background()
    if background.getpixel((683, 877)) != LOADING_GROOVE:
        sys.exit("loading_background: the groove is not flat")
    paint.save_png(background, os.path.join(images, "loading_background.png"))
    paint.save_png(loading_border(), os.path.join(images, "loading_border.png"))
    paint.save_png(loading_indicator(), os.path.join(images, "loading_indicator.png"))
    logo = studio_card().crop((543, 190, 823, 470)).resize((140, 140), Image.LANCZOS).convert("RGBA")
    # Round: the emblem's ring without the card's ground.
    logo.putalpha(paint.shape_mask((140, 140), lambda d: d.ellipse((4, 4, 135, 135), fill=255), blur=0.8))
    paint.save_png(logo, os.path.join(images, "loading_logo.png"))
