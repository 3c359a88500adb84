"""The engine's plainest pictures, below images/:

images/dummy.jpg          the fall-back picture put in place of a picture that
                          cannot be loaded: a magenta and black checkerboard
                          with a white cross, plain to see on any screen
images/hud_panel.png      a half-transparent panel in a wooden frame, shared
                          by the menu and the game's common block
images/showcase_sprite.png  a 32 x 32 lantern for the showcase model
images/showcase_grid.png  an 8-cell grid sheet (4 x 2 cells of 16 x 16 with
                          2-pixel gaps), each cell a brighter shade
images/showcase_frame_red.png, _green.png, _blue.png  three 16 x 16 frames
                          in distinct colours
images/showcase_mask.png  a 32 x 32 mask: a white disc on black"""
import os

import demo_paint as paint
from demo_files import png_bytes

from .output import write, write_jpeg


def dummy(x, y):
    size = 128
    cross = abs(x - y) < 3 or abs(x + y - (size - 1)) < 3
    border = x < 4 or y < 4 or x >= size - 4 or y >= size - 4
    if cross or border:
        return (255, 255, 255, 255)
    return (255, 0, 255, 255) if ((x // 16) + (y // 16)) % 2 == 0 else (0, 0, 0, 255)


def hud_panel():
    """A wooden frame of two pixels round a half-transparent dark fill."""
    width, height = 128, 48
    panel = paint.vertical_gradient((width, height), [(0.0, (70, 48, 34)), (1.0, (34, 22, 16))])
    panel.putalpha(192)
    paint.soft_shape(panel, lambda d: d.rectangle((0, 0, width - 1, height - 1), outline=255, width=2),
                     paint.UI["wood_dark"])
    paint.soft_shape(panel, lambda d: d.rectangle((1, 1, width - 2, height - 2), outline=255, width=1),
                     paint.UI["gold"])
    return panel


def showcase_sprite(x, y):
    edge = min(x, y, 31 - x, 31 - y)
    return (240, 200, 60, 255) if edge >= 4 else (90, 60, 20, 255)


GRID_CELL, GRID_GAP = 16, 2


def showcase_grid(x, y):
    step = GRID_CELL + GRID_GAP
    if x % step >= GRID_CELL or y % step >= GRID_CELL:
        return (0, 0, 0, 0)  # the gaps
    cell = (y // step) * 4 + x // step
    shade = 40 + cell * 30
    return (shade, 255 - shade, 128, 255)


def solid(colour):
    return lambda x, y: colour + (255,)


def showcase_mask(x, y):
    inside = (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 14 ** 2
    return (255, 255, 255, 255) if inside else (0, 0, 0, 255)


def write_pictures(data):
    images = os.path.join(data, "images")
    write_jpeg(os.path.join(images, "dummy.jpg"), png_bytes(128, 128, dummy))
    paint.save_png(hud_panel(), os.path.join(images, "hud_panel.png"))
    write(os.path.join(images, "showcase_sprite.png"), png_bytes(32, 32, showcase_sprite))
    grid_width, grid_height = 4 * GRID_CELL + 3 * GRID_GAP, 2 * GRID_CELL + GRID_GAP
    write(os.path.join(images, "showcase_grid.png"), png_bytes(grid_width, grid_height, showcase_grid))
    for name, colour in (("red", (220, 30, 30)), ("green", (30, 200, 40)), ("blue", (40, 60, 230))):
        write(os.path.join(images, "showcase_frame_%s.png" % name), png_bytes(16, 16, solid(colour)))
    write(os.path.join(images, "showcase_mask.png"), png_bytes(32, 32, showcase_mask))
