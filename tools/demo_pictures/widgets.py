"""The toolkit's demo widgets (gui/widgets.gui), in the interface's look: wood
frames with a gold bead, parchment fills, gold knobs. Each keeps the alpha
shape of its plain drawing (the *_shape functions), which the hit tests and
layouts were made for; WIDGET_PROBES lists colours the pixel tests read.

images/widgets/*.png      the toolkit's demo widgets of gui/widgets.gui: a
                          framed button in its four looks, a round button with
                          its hit mask, a check box, a picture, an indicator
                          bar, an animated spinner, a slider knob and the
                          pieces of a bubble, in the interface's look: wood
                          frames, parchment fills, gold. Points the pixel
                          tests read (picture x, y: colour, WIDGET_PROBES):
                          button.png  (10, 10) normal fill (141, 91, 49),
                                      (1, 1) gold frame (240, 198, 96),
                                      (10, 58) over fill (164, 106, 58);
                          bubble.png  (24, 24) fill (246, 232, 196) at 240
                                      of alpha, (24, 0) rim (62, 38, 22)
images/widgets/bubble_middle.png  the bubble's middle pieces: one strip per row
                          (top, middle, bottom) as wide as the widest piece,
                          so that each piece is as wide as its name says"""
import math
import os

from PIL import Image, ImageChops, ImageFilter

import demo_paint as paint
from demo_files import png_bytes

from .output import write
from .probes import check_widget_probes

BUTTON_W, BUTTON_H = 160, 48
# The fill of each look, top and bottom: normal, over, pressed, disabled.
BUTTON_LOOKS = (((150, 98, 54), (96, 60, 32)), ((184, 126, 70), (124, 80, 42)), ((84, 52, 28), (112, 72, 40)),
                ((118, 110, 102), (88, 82, 76)))
WIDGET_PROBES = {
    # picture: ((x, y), colour) -- in the picture's own pixels
    "button": (((10, 10), (141, 91, 49)), ((1, 1), (240, 198, 96)), ((10, 58), (164, 106, 58))),
    "bubble": (((24, 24), (246, 232, 196, 240)), ((24, 0), (62, 38, 22, 255))),
}


def repainted(size, shape, draw):
    """The picture draw(canvas) paints, cut to the alpha of shape(x, y)."""
    canvas = Image.new("RGBA", size, (0, 0, 0, 255))
    draw(canvas)
    alpha = Image.new("L", size)
    alpha.putdata([shape(x, y)[3] for y in range(size[1]) for x in range(size[0])])
    canvas.putalpha(alpha)
    return canvas


def widgets_button():
    """The four looks of a framed button, one below the other."""
    button = Image.new("RGBA", (BUTTON_W, BUTTON_H * 4))
    for look, (top, bottom) in enumerate(BUTTON_LOOKS):
        face = paint.vertical_gradient((BUTTON_W, BUTTON_H), [(0.0, top), (1.0, bottom)])
        grain = paint.stretched(paint.textured((BUTTON_W // 8, BUTTON_H), (0, 0, 0), (255, 255, 255), seed=look,
                                               cell=4, octaves=2), (BUTTON_W, BUTTON_H))
        face = Image.blend(face, ImageChops.overlay(face, grain), 0.15)
        paint.soft_shape(face, lambda d: d.rectangle((0, 0, BUTTON_W - 1, BUTTON_H - 1), outline=255, width=3),
                         paint.UI["gold"])
        paint.soft_shape(face, lambda d: d.rectangle((0, 0, BUTTON_W - 1, BUTTON_H - 1), outline=255, width=1),
                         paint.UI["wood_dark"])
        paint.soft_shape(face, lambda d: d.line((4, 4, BUTTON_W - 5, 4), fill=255), (255, 236, 190), opacity=0.35)
        button.paste(face, (0, look * BUTTON_H))
    return button


ROUND = 96


def inside_circle(x, y, size):
    centre = (size - 1) / 2.0
    return (x - centre) ** 2 + (y - centre) ** 2 <= (size / 2.0 - 1) ** 2


def round_button_shape(x, y):
    return (0, 0, 0, 255 if inside_circle(x % ROUND, y, ROUND) else 0)


def widgets_round_button():
    """A round button, normal and hovered side by side: a gold-rimmed wooden
    medallion with a compass rose."""
    def draw(canvas):
        for look in range(2):
            left = look * ROUND
            disc = lambda inset: (left + inset, inset, left + ROUND - 1 - inset, ROUND - 1 - inset)
            paint.soft_shape(canvas, lambda d: d.ellipse(disc(0), fill=255), paint.UI["wood_dark"])
            paint.soft_shape(canvas, lambda d: d.ellipse(disc(2), fill=255), paint.UI["gold"], blur=0.6)
            paint.soft_shape(canvas, lambda d: d.ellipse(disc(7), fill=255), paint.UI["gold_dark"], blur=0.6)
            paint.soft_shape(canvas, lambda d: d.ellipse(disc(9), fill=255), paint.UI["wood"], blur=0.6)
            paint.glow(canvas, (left + 36, 34), 46, (255, 220, 160) if look else paint.UI["wood_light"], 0.7)
            c = left + ROUND / 2.0
            for angle in range(0, 360, 45):
                reach = 30 if angle % 90 == 0 else 18
                tip = (c + reach * math.sin(math.radians(angle)), 48 - reach * math.cos(math.radians(angle)))
                side = [(c + 6 * math.sin(math.radians(angle + s)), 48 - 6 * math.cos(math.radians(angle + s)))
                        for s in (-90, 90)]
                paint.soft_shape(canvas, lambda d, pts=[side[0], tip, side[1], (c, 48)]: d.polygon(pts, fill=255),
                                 paint.UI["gold"] if angle % 90 == 0 else paint.UI["parchment_dark"], blur=0.5)
    return repainted((ROUND * 2, ROUND), round_button_shape, draw)


def widgets_round_mask(x, y):
    """Where the round button takes clicks: white inside the circle."""
    return (255, 255, 255, 255) if inside_circle(x, y, ROUND) else (0, 0, 0, 255)


def check_box_tick(x, y):
    local_x = x % 32
    return x >= 32 and (abs(local_x - y) < 3 or abs(local_x + y - 31) < 3) and 6 <= y <= 25


def widgets_check_box():
    """An empty and a ticked box, 32 pixels each, side by side: parchment in
    a wooden frame, the tick in red ink."""
    box = Image.new("RGBA", (64, 32))
    for left in (0, 32):
        paint.frame(box, (left, 0, left + 31, 31), 3, 3, inner=paint.UI["parchment"])
    ink = Image.new("L", (64, 32))
    ink.putdata([200 if check_box_tick(x, y) else 0 for y in range(32) for x in range(64)])
    paint.fill(box, ink.filter(ImageFilter.GaussianBlur(0.5)), (150, 36, 28))
    box.putalpha(255)
    return box


def widgets_picture(shore):
    """A framed picture: the title card's shore in a gold frame."""
    picture = shore.crop((0, 410, 1366, 939)).resize((120, 80), Image.LANCZOS)
    paint.soft_shape(picture, lambda d: d.rectangle((0, 0, 119, 79), outline=255, width=3), paint.UI["gold"])
    paint.soft_shape(picture, lambda d: d.rectangle((0, 0, 119, 79), outline=255, width=1), paint.UI["wood_dark"])
    return picture


def widgets_indicator():
    """A bar that fills from the left: amber brightening to gold, lit above."""
    bar = Image.new("RGBA", (200, 20))
    along = Image.new("RGBA", (200, 1))
    along.putdata([paint.rgba(paint.mix((170, 70, 24), paint.UI["gold"], x / 199.0)) for x in range(200)])
    bar.paste(along.resize((200, 20)))
    paint.fill(bar, paint.vertical_gradient((200, 20), [(0.0, (255, 255, 255)), (0.5, (0, 0, 0)),
                                                        (1.0, (0, 0, 0))]).getchannel("R"), (255, 244, 210), 0.45)
    paint.soft_shape(bar, lambda d: d.rectangle((0, 0, 199, 19), outline=255, width=1), paint.UI["wood_dark"])
    return bar


def spinner_shape(x, y):
    local_x, local_y = x % 32 - 15.5, y % 32 - 15.5
    return (0, 0, 0, 0 if local_x * local_x + local_y * local_y > 15 * 15 else 255)


def widgets_spinner():
    """Eight frames of a turning gold spoke on a wooden disc, in a 4 x 2 grid
    of 32-pixel cells."""
    def draw(canvas):
        for frame in range(8):
            cx, cy = (frame % 4) * 32 + 15.5, (frame // 4) * 32 + 15.5
            paint.soft_shape(canvas, lambda d: d.ellipse((cx - 16, cy - 16, cx + 16, cy + 16), fill=255),
                             paint.UI["wood_dark"])
            paint.soft_shape(canvas, lambda d: d.ellipse((cx - 13, cy - 13, cx + 13, cy + 13), fill=255),
                             paint.UI["wood"], blur=0.5)
            angle = frame * math.pi / 4
            for trail in range(3):  # the spoke and two fading ghosts behind it
                a = angle - trail * 0.35
                tip = (cx + 12 * math.cos(a), cy + 12 * math.sin(a))
                paint.soft_shape(canvas, lambda d, tip=tip: d.line((cx, cy) + tip, fill=255, width=4),
                                 paint.UI["gold"], blur=0.5, opacity=1.0 - 0.35 * trail)
            paint.soft_shape(canvas, lambda d: d.ellipse((cx - 3, cy - 3, cx + 3, cy + 3), fill=255),
                             paint.UI["gold_dark"])
    return repainted((128, 64), spinner_shape, draw)


KNOB = 24
# The knob's looks, left to right: normal, over, pressed, disabled.
KNOB_LOOKS = (paint.UI["gold"], (255, 226, 140), (200, 140, 56), (140, 134, 126))


def knob_shape(x, y):
    return (0, 0, 0, 255 if inside_circle(x % KNOB, y, KNOB) else 0)


def widgets_slider_knob():
    """A round gold knob of 24 pixels in each of its four looks, side by side."""
    def draw(canvas):
        for look, colour in enumerate(KNOB_LOOKS):
            left = look * KNOB
            paint.soft_shape(canvas, lambda d: d.ellipse((left, 0, left + KNOB - 1, KNOB - 1), fill=255),
                             paint.UI["wood_dark"])
            paint.soft_shape(canvas, lambda d: d.ellipse((left + 2, 2, left + KNOB - 3, KNOB - 3), fill=255),
                             paint.mix(colour, (0, 0, 0), 0.3))
            paint.glow(canvas, (left + 10, 9), 9, colour, 1.0, 1.5)
    return repainted((KNOB * len(KNOB_LOOKS), KNOB), knob_shape, draw)


def bubble_shape(x, y):
    """A 3 x 3 sheet of 16-pixel bubble pieces: corners rounded, a border of
    two pixels; its alpha is the bubble's shape."""
    column, row = x // 16, y // 16
    local_x, local_y = x % 16, y % 16
    # distance to the outer edges that this piece borders
    edges = []
    if column == 0:
        edges.append(local_x)
    if column == 2:
        edges.append(15 - local_x)
    if row == 0:
        edges.append(local_y)
    if row == 2:
        edges.append(15 - local_y)
    if column != 1 and row != 1:
        corner_x = 15.5 if column == 0 else -0.5
        corner_y = 15.5 if row == 0 else -0.5
        if (local_x - corner_x) ** 2 + (local_y - corner_y) ** 2 > 16 * 16:
            return (0, 0, 0, 0)
    if edges and min(edges) < 2:
        return paint.rgba(paint.UI["wood_dark"])
    if edges and min(edges) < 3:
        return paint.rgba(paint.UI["gold"], 240)
    return paint.rgba(paint.UI["parchment"], 240)


def widgets_bubble():
    """The bubble's 3 x 3 sheet of pieces, parchment in a wooden rim."""
    bubble = Image.new("RGBA", (48, 48))
    bubble.putdata([bubble_shape(x, y) for y in range(48) for x in range(48)])
    return bubble


BUBBLE_MIDDLE_WIDEST = 653  # of the standard middle pieces 653, 200, 100, 50, 20 and 10


def widgets_bubble_middle(bubble):
    """The middle column of the bubble sheet drawn out to the widest piece."""
    return bubble.crop((16, 0, 32, 48)).resize((BUBBLE_MIDDLE_WIDEST, 48), Image.NEAREST)


def write_pictures(data, shore):
    widgets = os.path.join(data, "images", "widgets")
    pictures = {"button": widgets_button(), "round_button": widgets_round_button(), "check_box": widgets_check_box(),
                "picture": widgets_picture(shore), "indicator": widgets_indicator(), "spinner": widgets_spinner(),
                "slider_knob": widgets_slider_knob(), "bubble": widgets_bubble()}
    pictures["bubble_middle"] = widgets_bubble_middle(pictures["bubble"])
    for name, picture in pictures.items():
        check_widget_probes(name, picture, WIDGET_PROBES)
        paint.save_png(picture, os.path.join(widgets, name + ".png"))
    write(os.path.join(widgets, "round_mask.png"), png_bytes(ROUND, ROUND, widgets_round_mask))
