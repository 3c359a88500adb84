"""The game window's cursors and brightness overlay (gui/pointer.gui,
gui/brightness.gui, cursors/). Each cursor is drawn once and written both
as the picture of its "sprite" and as its Windows cursor file.

images/cursors/*.png      the pictures of the game's cursors (gui/pointer.gui):
                          parchment, gold and wood, the round ones with a sign
                          from the emoji font; shapes and hot spots as before.
                          A pixel test reads default.png at (1, 5), the
                          outline (46, 30, 20), and (3, 10), the fill
                          (233, 224, 200) (CURSOR_PROBES)
cursors/*.cur, watch.ani  the same cursors as Windows cursor files: 32-bit
                          with alpha, PNG and monochrome; the watch turns its
                          hand in four frames
images/brightness_*.png   the halves of the extra-brightness overlay"""
import math
import os

from PIL import Image

import demo_paint as paint
from demo_files import ani_bytes, cur_bytes, dib_alpha, dib_mono, png_bytes

from .emoji import emoji, painted
from .output import write
from .probes import check_widget_probes


CURSOR_SIZE = 32
# name: (hot spot, kind of cursor file). "alpha" is a 32-bit bitmap with an
# alpha channel, "png" a PNG entry, "mono" a 1-bit bitmap with its AND mask.
CURSORS = {
    "default": ((1, 1), "alpha"),
    "actuation": ((16, 16), "png"),
    "question": ((16, 16), "mono"),
    "up": ((16, 2), "alpha"),
    "down": ((16, 29), "alpha"),
    "left": ((2, 16), "png"),
    "right": ((29, 16), "png"),
    "magnifier": ((12, 12), "alpha"),
    "pick_up": ((16, 16), "png"),
    "grab": ((16, 16), "alpha"),
    "push": ((16, 16), "mono"),
    "ability": ((16, 16), "png"),
}
WATCH_FRAMES = 4
WATCH_HOT = (16, 16)
WATCH_JIFFIES = [10, 10, 10, 20]


def _in_polygon(px, py, polygon):
    inside = False
    for i in range(len(polygon)):
        ax, ay = polygon[i]
        bx, by = polygon[(i + 1) % len(polygon)]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / float(by - ay):
            inside = not inside
    return inside


def fat_arrow(direction):
    """A fat arrow pointing up, turned to the direction."""
    shape = [(16, 2), (28, 14), (20, 14), (20, 29), (12, 29), (12, 14), (4, 14)]
    turns = {"up": lambda x, y: (x, y), "down": lambda x, y: (x, 31 - y),
             "left": lambda x, y: (y, x), "right": lambda x, y: (31 - y, x)}
    turned = [turns[direction](x, y) for x, y in shape]
    return lambda x, y: _in_polygon(x + 0.5, y + 0.5, turned)


def _cursor_shape(name):
    """Where the cursor covers its 32 x 32 square, and its fill colour."""
    if name == "default":
        arrow = [(1, 1), (1, 24), (7, 18), (11, 28), (15, 26), (11, 17), (19, 17)]
        return (lambda x, y: _in_polygon(x + 0.5, y + 0.5, arrow)), paint.UI["parchment"]
    if name in ("up", "down", "left", "right"):
        return fat_arrow(name), paint.UI["gold"]
    if name == "magnifier":
        def lens(x, y):
            d = math.hypot(x - 12, y - 12)
            return d <= 10 or (x - y > -3 and x - y < 3 and x > 17 and x < 30)
        return lens, paint.UI["wood_light"]
    if name in ("question", "push"):
        # The monochrome cursors: a ring or a square.
        if name == "question":
            return (lambda x, y: 6 <= math.hypot(x - 16, y - 16) <= 12), (255, 255, 255)
        return (lambda x, y: 6 <= x <= 25 and 6 <= y <= 25), (255, 255, 255)
    colours = {"actuation": paint.UI["wood_light"], "pick_up": paint.UI["parchment"],
               "grab": paint.UI["parchment_dark"], "ability": (52, 70, 140)}
    return (lambda x, y: math.hypot(x - 16, y - 16) <= 12), colours[name]


# The sign each round cursor carries, from the emoji font: a gear, an open
# hand, a fist and sparkles.
CURSOR_SIGNS = {"actuation": 0x2699, "pick_up": 0x1F590, "grab": 0x270A, "ability": 0x2728}
CURSOR_OUTLINE = (46, 30, 20)
CURSOR_PROBES = {"default": (((1, 5), CURSOR_OUTLINE), ((3, 10), (233, 224, 200)))}


def cursor_pixel(name):
    """The cursor's plain picture: its fill with a dark outline on a clear
    ground; the monochrome files keep it, and its alpha is every look's."""
    covered, fill = _cursor_shape(name)
    mono = CURSORS[name][1] == "mono"

    def pixel(x, y):
        if not covered(x, y):
            return (0, 0, 0, 0)
        edge = any(not (0 <= nx < CURSOR_SIZE and 0 <= ny < CURSOR_SIZE) or not covered(nx, ny)
                   for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))
        if edge:
            return (20, 20, 30, 255) if mono else CURSOR_OUTLINE + (255,)
        if mono:
            return fill + (255,)
        # lit from the top left
        return paint.mix(paint.mix(fill, (255, 255, 255), 0.35), paint.mix(fill, (0, 0, 0), 0.3),
                         (x + y) / 62.0) + (255,)
    return pixel


def cursor_picture(name):
    """The cursor's picture: the plain one, with a lens, or with its sign."""
    pixel = cursor_pixel(name)
    picture = Image.new("RGBA", (CURSOR_SIZE, CURSOR_SIZE))
    picture.putdata([pixel(x, y) for y in range(CURSOR_SIZE) for x in range(CURSOR_SIZE)])
    alpha = picture.getchannel("A")
    if name == "magnifier":
        paint.soft_shape(picture, lambda d: d.ellipse((4, 4, 20, 20), fill=255), paint.UI["gold"])
        paint.soft_shape(picture, lambda d: d.ellipse((6, 6, 18, 18), fill=255), (176, 214, 236))
        paint.glow(picture, (10, 9), 5, (255, 255, 255), 0.8)
    if name in CURSOR_SIGNS:
        sign = painted(emoji(CURSOR_SIGNS[name], 17))
        picture.alpha_composite(sign, ((CURSOR_SIZE - sign.width) // 2, (CURSOR_SIZE - sign.height) // 2))
    picture.putalpha(alpha)
    return picture


def watch_pixel(frame):
    """A clock face whose hand stands a quarter further on each frame."""
    angle = frame * math.pi / 2 - math.pi / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
        if d > 13:
            return (0, 0, 0, 0)
        if d > 12:
            return CURSOR_OUTLINE + (255,)
        if d > 10.5:
            return paint.rgba(paint.UI["gold"])
        along = (x + 0.5 - 16) * math.cos(angle) + (y + 0.5 - 16) * math.sin(angle)
        across = abs(-(x + 0.5 - 16) * math.sin(angle) + (y + 0.5 - 16) * math.cos(angle))
        if 0 <= along <= 9 and across < 1.6:
            return (150, 36, 28, 255)
        return paint.rgba(paint.UI["parchment"])
    return pixel


def cursor_file(name, picture):
    (hot_x, hot_y), kind = CURSORS[name]
    size = CURSOR_SIZE
    pixel = lambda x, y: picture.getpixel((x, y))
    if kind == "png":
        body = png_bytes(size, size, pixel)
    elif kind == "mono":
        body = dib_mono(size, size, pixel)
    else:
        body = dib_alpha(size, size, pixel)
    return cur_bytes([(size, size, hot_x, hot_y, body)])


def write_pictures(data):
    cursors = os.path.join(data, "cursors")
    pictures = os.path.join(data, "images", "cursors")
    for name in CURSORS:
        picture = cursor_picture(name)
        check_widget_probes(name, picture, CURSOR_PROBES)
        write(os.path.join(cursors, name + ".cur"), cursor_file(name, picture))
        paint.save_png(picture, os.path.join(pictures, name + ".png"))
    watch = [cur_bytes([(CURSOR_SIZE, CURSOR_SIZE, WATCH_HOT[0], WATCH_HOT[1],
                         dib_alpha(CURSOR_SIZE, CURSOR_SIZE, watch_pixel(frame)))]) for frame in range(WATCH_FRAMES)]
    write(os.path.join(cursors, "watch.ani"), ani_bytes(watch, WATCH_JIFFIES))
    write(os.path.join(pictures, "watch.png"), png_bytes(CURSOR_SIZE, CURSOR_SIZE, watch_pixel(0)))
    # The brightness overlay: two halves of the window, each half a picture.
    paint.save_png(paint.flat((683, 854), (24, 24, 24)), os.path.join(data, "images", "brightness_additive.png"))
    paint.save_png(paint.flat((683, 854), (150, 150, 150)), os.path.join(data, "images", "brightness_overlay.png"))
