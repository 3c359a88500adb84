"""The in-game dialogs (gui/dialog*.gui) and the close-up window's borders,
whose grounds and buttons other screens share.

images/dialog_small.png, dialog_menu.png, dialog_tall.png  the in-game
                          dialogs' grounds (770 x 347, 490 x 470, 529 x 790):
                          a wooden frame round flat parchment
                          (246, 232, 196) (DIALOG_FILL), which a pixel test
                          reads back inside the exit dialog
images/dialog_button.png, dialog_wide_button.png  the dialogs' buttons
                          (160 x 48 and 280 x 52) in their four looks, one
                          below the other
images/dialog_bar.png, dialog_line.png  a slider's groove (300 x 12) and a
                          separator (420 x 4)
images/window_border_h.png, window_border_v.png  the close-up window's
                          wooden borders (544 x 16 and 16 x 544)
images/window_close_button.png  its close button (40 x 40) in its four
                          looks, one below the other, each with a parchment
                          cross (the journal closes with it too)"""
import os

from PIL import Image

import demo_paint as paint

DIALOG_FILL = paint.UI["parchment"]


def window_border(size):
    horizontal = size[0] > size[1]
    stops = [(0.0, paint.UI["wood"]), (1.0, paint.UI["wood_dark"])]
    strip = paint.vertical_gradient(size, stops)
    line = (0, 11, size[0] - 1, 11) if horizontal else (11, 0, 11, size[1] - 1)
    paint.soft_shape(strip, lambda d: d.line(line, fill=255, width=2), paint.UI["gold"])
    return strip


def framed_ground(size):
    ground = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.frame(ground, (0, 0, size[0] - 1, size[1] - 1), 14, 12, inner=DIALOG_FILL)
    return ground


def dialog_button(size):
    looks = Image.new("RGBA", (size[0], size[1] * 4), (0, 0, 0, 0))
    for look, wood in enumerate((paint.UI["wood"], paint.UI["wood_light"], paint.UI["wood_dark"], (110, 104, 98))):
        face = Image.new("RGBA", size, (0, 0, 0, 0))
        paint.soft_shape(face, lambda d: d.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), 10, fill=255),
                         paint.UI["gold"])
        paint.soft_shape(face, lambda d: d.rounded_rectangle((2, 2, size[0] - 3, size[1] - 3), 8, fill=255), wood)
        looks.alpha_composite(face, (0, look * size[1]))
    return looks


def close_button(size):
    """A square button in its four looks, each with a parchment cross."""
    looks = dialog_button((size, size))
    near, far, width = round(size * 0.29), size - 1 - round(size * 0.29), max(4, size // 10)
    for look in range(4):
        top = look * size
        for line in ((near, top + near, far, top + far), (far, top + near, near, top + far)):
            paint.soft_shape(looks, lambda d, l=line: d.line(l, fill=255, width=width), paint.UI["parchment"],
                             blur=0.4)
    return looks


def write_pictures(data):
    images = os.path.join(data, "images")
    for name, size in (("dialog_small", (770, 347)), ("dialog_menu", (490, 470)), ("dialog_tall", (529, 790))):
        paint.save_png(framed_ground(size), os.path.join(images, name + ".png"))
    paint.save_png(dialog_button((160, 48)), os.path.join(images, "dialog_button.png"))
    paint.save_png(dialog_button((280, 52)), os.path.join(images, "dialog_wide_button.png"))
    paint.save_png(window_border((544, 16)), os.path.join(images, "window_border_h.png"))
    paint.save_png(window_border((16, 544)), os.path.join(images, "window_border_v.png"))
    paint.save_png(close_button(40), os.path.join(images, "window_close_button.png"))
    bar = paint.flat((300, 12), paint.UI["wood_dark"])
    paint.soft_shape(bar, lambda d: d.rectangle((0, 0, 299, 11), outline=255, width=1), paint.UI["gold_dark"])
    paint.save_png(bar, os.path.join(images, "dialog_bar.png"))
    paint.save_png(paint.flat((420, 4), paint.UI["gold_dark"]), os.path.join(images, "dialog_line.png"))
