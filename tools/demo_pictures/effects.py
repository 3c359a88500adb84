"""The particles' and the hints' pictures, drawn pixel by pixel:

images/particles/spark.png  a white dot fading out from its centre, tinted by
                          the effects' colour keys
images/particles/smoke.png  a soft grey puff with a ragged edge
images/particles/drop.png   a small water drop, bright at its top
images/hints/<name>.png   the hint effects: gold rings with a soft glow,
                          hint_small 64, hint_hog_01 100, hint_hog_02 150,
                          hint_hog_03 210 and hint_hog_04 280 pixels across,
                          and the arrows hint_up, hint_down, hint_left and
                          hint_right, 96 x 96
images/hints/star.png     the glint star: a four-pointed gold star, 32 x 32"""
import math
import os

import demo_paint as paint
from demo_files import png_bytes

from .cursors import fat_arrow
from .output import write


def radial(x, y, size):
    """Distance of the pixel centre from the picture centre, 0 to 1 at the edge."""
    half = size / 2.0
    return math.hypot(x + 0.5 - half, y + 0.5 - half) / half


def spark(x, y):
    t = max(0.0, 1.0 - radial(x, y, 32))
    return (255, 255, 255, int(255 * t * t))


def smoke(x, y):
    # A fixed ripple instead of random noise, so every run writes the same bytes.
    ripple = 0.08 * math.sin(x * 0.9) * math.cos(y * 0.7)
    t = max(0.0, 1.0 - radial(x, y, 64) - ripple)
    grey = 200 + int(40 * t)
    return (grey, grey, grey, int(200 * t ** 1.5))


def drop(x, y):
    t = max(0.0, 1.0 - radial(x, y, 16))
    shine = 1.0 - y / 16.0
    return (int(150 + 100 * shine), int(200 + 55 * shine), 255, int(255 * min(1.0, 1.6 * t)))


HINT_RINGS = {"hint_small": 64, "hint_hog_01": 100, "hint_hog_02": 150, "hint_hog_03": 210, "hint_hog_04": 280}


def hint_ring(size):
    """A gold ring with a glow fading to both sides."""
    def pixel(x, y):
        t = max(0.0, 1.0 - abs(radial(x, y, size) - 0.8) * 6)
        gold = paint.UI["gold"]
        return (gold[0], gold[1], gold[2], int(255 * t * t))
    return pixel


def hint_arrow(direction):
    """A fat gold arrow with a dark rim, pointing the way."""
    inside = fat_arrow(direction)

    def pixel(x, y):
        cx, cy = x // 3, y // 3
        if not inside(cx, cy):
            return (0, 0, 0, 0)
        rim = any(not inside(cx + dx, cy + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        colour = paint.UI["ink"] if rim else paint.UI["gold"]
        return (colour[0], colour[1], colour[2], 255)
    return pixel


def glint_star(x, y):
    """Four rays round a bright core."""
    dx, dy = abs(x + 0.5 - 16), abs(y + 0.5 - 16)
    ray = max(0.0, 1.0 - min(dx, dy) / 2.5) * max(0.0, 1.0 - max(dx, dy) / 16.0)
    core = max(0.0, 1.0 - math.hypot(dx, dy) / 6.0)
    t = min(1.0, ray + core)
    return (255, 244, 200, int(255 * t))


def write_hints(data):
    folder = os.path.join(data, "images", "hints")
    for name, size in sorted(HINT_RINGS.items()):
        write(os.path.join(folder, name + ".png"), png_bytes(size, size, hint_ring(size)))
    for direction in ("up", "down", "left", "right"):
        write(os.path.join(folder, "hint_%s.png" % direction), png_bytes(96, 96, hint_arrow(direction)))
    write(os.path.join(folder, "star.png"), png_bytes(32, 32, glint_star))


def write_pictures(data):
    particles = os.path.join(data, "images", "particles")
    write(os.path.join(particles, "spark.png"), png_bytes(32, 32, spark))
    write(os.path.join(particles, "smoke.png"), png_bytes(64, 64, smoke))
    write(os.path.join(particles, "drop.png"), png_bytes(16, 16, drop))
    write_hints(data)
