"""The mini-game "tiles": four stone tiles that together show a sun when
each stands upright, in a carved frame on a dark table, and the panel in
the cellar wall that leads to it.

images/worlds/tiles/tiles_background.jpg, tile_1.png .. tile_4.png  the
                          table with the line that says what to do, and the
                          four tiles, 200 x 200
images/worlds/cellar/tiles_entry.png, tiles_entry_solved.png  the panel in
                          the cellar wall, 120 x 120: the four tiles in
                          small, jumbled, and upright once solved (the whole
                          sun)"""
import math
import os

from PIL import Image, ImageDraw

import demo_paint as paint

from .output import picture_bytes, write_jpeg
from .world import WORLD_H, WORLD_W, cutout


TILE = 200
TILE_GAP = 10
TILES_LEFT, TILES_TOP = 478, 257  # the top-left tile on the screen


def tiles_emblem():
    """The sun over all four tiles, a sea horizon below it: each quarter
    looks wrong turned."""
    span = 2 * TILE + TILE_GAP
    emblem = Image.new("RGBA", (span, span), (0, 0, 0, 0))
    centre = span / 2
    sky = paint.vertical_gradient((span, span), [(0.0, (40, 70, 130)), (0.62, (230, 150, 90)), (0.63, (30, 60, 100)),
                                                  (1.0, (20, 40, 70))])
    emblem.alpha_composite(sky)
    for k in range(12):
        a = math.radians(k * 30 + 15)
        tip = (centre + 180 * math.cos(a), centre - 40 + 180 * math.sin(a))
        paint.soft_shape(emblem, lambda d, tip=tip: d.line([(centre, centre - 40), tip], fill=255, width=12),
                         paint.UI["gold"], blur=1, opacity=0.8)
    paint.soft_shape(emblem, lambda d: d.ellipse((centre - 90, centre - 130, centre + 90, centre + 50), fill=255),
                     (255, 214, 90), blur=1)
    return emblem


def tile_picture(column, row):
    emblem = tiles_emblem()
    left, top = column * (TILE + TILE_GAP), row * (TILE + TILE_GAP)
    face = emblem.crop((left, top, left + TILE, top + TILE))
    mask = paint.shape_mask((TILE, TILE), lambda d: d.rounded_rectangle((2, 2, TILE - 3, TILE - 3), 14, fill=255),
                            blur=0.8)
    tile = Image.new("RGBA", (TILE, TILE), (0, 0, 0, 0))
    tile.paste(face, (0, 0), mask)
    paint.soft_shape(tile, lambda d: d.rounded_rectangle((2, 2, TILE - 3, TILE - 3), 14, outline=255, width=6),
                     paint.CELLAR["stone_light"], blur=0.6)
    return tile


def tiles_background():
    """A dark table under a lamp, the frame the tiles lie in carved into it."""
    shade = paint.CELLAR
    size = (WORLD_W, WORLD_H)
    scene = paint.textured(size, (34, 24, 20), shade["wood"], seed=21, cell=48, octaves=3, contrast=0.5)
    span = 2 * TILE + TILE_GAP
    frame = (TILES_LEFT - 24, TILES_TOP - 24, TILES_LEFT + span + 23, TILES_TOP + span + 23)
    paint.soft_shape(scene, lambda d: d.rounded_rectangle(frame, 24, fill=255), shade["stone"], blur=2)
    inner = (TILES_LEFT - 8, TILES_TOP - 8, TILES_LEFT + span + 7, TILES_TOP + span + 7)
    paint.soft_shape(scene, lambda d: d.rounded_rectangle(inner, 16, fill=255), shade["stone_dark"], blur=2)
    paint.glow(scene, (683, 380), 560, shade["lamp_glow"], 0.5)
    paint.vignette(scene, 0.6)
    tiles_instruction(scene)
    return scene.convert("RGB")


TILES_INSTRUCTION = "Click a tile to turn it. Turn all four until the sun stands whole and upright."


def tiles_instruction(scene):
    """The line that says what to do, on a parchment strip above the tiles."""
    box = (263, 118, 1103, 190)
    paint.soft_shape(scene, lambda d: d.rectangle((box[0] + 6, box[1] + 8, box[2] + 6, box[3] + 8), fill=255),
                     (0, 0, 0), blur=6, opacity=0.5)
    paint.frame(scene, box, 10, 6, inner=paint.UI["parchment"])
    ImageDraw.Draw(scene).text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), TILES_INSTRUCTION,
                               font=paint.font(22), fill=paint.rgba(paint.UI["ink"]), anchor="mm")


# The panel's tiles, each turned as it lies there: jumbled until the
# puzzle is solved, upright after.
TILES_JUMBLED = (90, 180, 270, 90)
TILES_UPRIGHT = (0, 0, 0, 0)


def tiles_entry(turns):
    """The panel in the cellar wall: the four tiles in small, each turned."""
    def draw(body, rng):
        paint.soft_shape(body, lambda d: d.rounded_rectangle((4, 4, 115, 115), 10, fill=255),
                         paint.CELLAR["stone_light"], blur=0.8)
        for (column, row), turn in zip(((0, 0), (1, 0), (0, 1), (1, 1)), turns):
            small = tile_picture(column, row).rotate(turn).resize((50, 50), Image.LANCZOS)
            body.alpha_composite(small, (8 + column * 54, 8 + row * 54))
    return draw


def write_pictures(data):
    folder = os.path.join(data, "images", "worlds", "tiles")
    write_jpeg(os.path.join(folder, "tiles_background.jpg"), picture_bytes(tiles_background()))
    for number, (column, row) in enumerate(((0, 0), (1, 0), (0, 1), (1, 1)), start=1):
        paint.save_png(tile_picture(column, row), os.path.join(folder, "tile_%d.png" % number))
    cellar = os.path.join(data, "images", "worlds", "cellar")
    for name, turns in (("tiles_entry", TILES_JUMBLED), ("tiles_entry_solved", TILES_UPRIGHT)):
        paint.save_png(cutout((120, 120), tiles_entry(turns)), os.path.join(cellar, name + ".png"))
