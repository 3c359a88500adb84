"""The cellar (maps/cellar.world): its background by lamplight and what is
placed on it, the cabinet that leads to the reverse scene "shelf" and that
scene's background, and the glyph wall the ability opens. The cellar's door
stands on the shore (shore.py), the panel of the tiles is tiles.py's.

images/worlds/cellar/cellar_background.jpg, cellar_lantern.png,
cellar_arrow_back.png, cellar_wall_stones.png  a stone cellar by lamplight
                          (a vaulted wall, flagstones, a shelf), a lantern,
                          the way back and loose stones in the wall
images/worlds/shelf/shelf_background.jpg, cellar/cellar_cabinet.png  the
                          reverse scene: the cellar's cabinet opened wide, and
                          the cabinet that leads to it
images/worlds/cellar/glyph_wall.png  the wall of glyphs the ability opens"""
import os
import random

from PIL import Image

import demo_paint as paint

from .ability import glyph
from .emoji import emoji, painted
from .output import picture_bytes, write_jpeg
from .world import WORLD_H, WORLD_W, write_cutouts


def cellar_background():
    """A stone cellar by lamplight: vaulted wall, flagstones, a shelf."""
    shade = paint.CELLAR
    size = (WORLD_W, WORLD_H)
    scene = paint.textured(size, shade["stone_dark"], shade["stone"], seed=11, cell=40, octaves=3, contrast=0.6)
    rng = random.Random(13)
    for row in range(0, 700, 56):  # courses of stone blocks
        offset = 0 if (row // 56) % 2 == 0 else 60
        paint.soft_shape(scene, lambda d, row=row: d.line([(0, row), (WORLD_W, row)], fill=255, width=3),
                         shade["stone_dark"], blur=1, opacity=0.8)
        for x in range(offset, WORLD_W, 120):
            paint.soft_shape(scene, lambda d, x=x, row=row: d.line([(x, row), (x, row + 56)], fill=255, width=3),
                             shade["stone_dark"], blur=1, opacity=0.7)
    paint.soft_shape(scene, lambda d: d.polygon([(0, 700), (WORLD_W, 700), (WORLD_W, WORLD_H), (0, WORLD_H)], fill=255),
                     shade["stone_dark"], opacity=0.55)
    for _ in range(30):
        x, y = rng.uniform(0, WORLD_W), rng.uniform(720, WORLD_H)
        paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x - 60, y), (x + 60, y + rng.uniform(-6, 6))], fill=255,
                                                          width=2), shade["stone_light"], blur=1, opacity=0.35)
    # The arched doorway the cellar door closes, its frame of lighter stone.
    paint.soft_shape(scene, lambda d: d.rounded_rectangle((540, 300, 802, 712), 120, fill=255), shade["stone_light"],
                     blur=2, opacity=0.8)
    paint.soft_shape(scene, lambda d: d.rounded_rectangle((556, 316, 786, 712), 110, fill=255), (18, 16, 20), blur=3)
    # A shelf with bottles and a candle, and two barrels on the floor.
    paint.soft_shape(scene, lambda d: d.rectangle((900, 380, 1260, 404), fill=255), shade["wood"], blur=1)
    for code, x in ((0x1F37E, 930), (0x1F56F, 1030), (0x1F37E, 1120), (0x1FAD9, 1190)):
        thing = Image.new("RGBA", size, (0, 0, 0, 0))
        glyph = painted(emoji(code, 70))
        thing.alpha_composite(glyph, (x, 382 - glyph.height))
        paint.with_shadow(scene, thing, offset=(-6, 4), blur=4, opacity=0.5)
    for x in (90, 250):
        barrel = lambda d, x=x: d.rounded_rectangle((x, 640, x + 140, 840), 40, fill=255)
        paint.soft_shape(scene, barrel, shade["wood"], blur=1)
        for y in (680, 800):
            paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x + 4, y), (x + 136, y)], fill=255, width=8),
                             (60, 56, 60), blur=1)
        paint.glow(scene, (x + 50, 700), (40, 60), shade["lamp"], 0.25)
    paint.glow(scene, (300, 330), 460, shade["lamp_glow"], 0.55)
    paint.vignette(scene, 0.6)
    return scene


def cellar_lantern(body, rng):
    shade = paint.CELLAR
    paint.glow(body, (30, 52), 28, shade["lamp"], 0.7)
    paint.soft_shape(body, lambda d: d.rectangle((14, 28, 46, 80), outline=255, width=4), (40, 36, 36), blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((22, 42, 38, 70), fill=255), shade["lamp"], blur=2)
    paint.soft_shape(body, lambda d: d.arc((18, 6, 42, 34), 180, 360, fill=255, width=4), (40, 36, 36), blur=0.5)


def cellar_arrow_back(body, rng):
    points = [(8, 32), (40, 6), (40, 22), (76, 22), (76, 42), (40, 42), (40, 58)]
    paint.soft_shape(body, lambda d: d.polygon(points, fill=255), paint.UI["parchment"], blur=0.6)
    paint.soft_shape(body, lambda d: d.line(points + points[:1], fill=255, width=3), paint.UI["ink"], blur=0.5)


def cellar_wall_stones(body, rng):
    """Loose stones in the bare wall, a crack running through them."""
    shade = paint.CELLAR
    for x, y, w, h in ((8, 10, 70, 40), (84, 6, 66, 44), (20, 56, 60, 44), (86, 58, 62, 42)):
        tone = shade["stone"] if rng.random() < 0.5 else shade["stone_light"]
        paint.soft_shape(body, lambda d, b=(x, y, x + w, y + h): d.rounded_rectangle(b, 8, fill=255), tone, blur=1)
    crack = [(40, 8), (52, 34), (46, 58), (70, 80), (64, 104)]
    paint.soft_shape(body, lambda d: d.line(crack, fill=255, width=3), shade["stone_dark"], blur=0.5)


def shelf_background():
    """The cellar's cabinet opened wide: three shelves of dark wood where the
    bar's items go back to their places."""
    size = (WORLD_W, WORLD_H)
    shade = paint.CELLAR
    scene = paint.textured(size, paint.UI["wood_dark"], shade["wood"], seed=41, cell=28, octaves=3, contrast=0.55)
    for y in (300, 540, 780):  # the shelves' boards and their shadows
        paint.soft_shape(scene, lambda d, y=y: d.rectangle((80, y + 14, 1286, y + 40), fill=255), (20, 14, 10),
                         blur=8, opacity=0.6)
        paint.soft_shape(scene, lambda d, y=y: d.rectangle((80, y, 1286, y + 22), fill=255), paint.UI["wood_light"],
                         blur=1)
    for x in (60, 1286):  # the cabinet's sides
        paint.soft_shape(scene, lambda d, x=x: d.rectangle((x, 0, x + 20, WORLD_H), fill=255), paint.UI["wood_dark"],
                         blur=1)
    paint.glow(scene, (683, 300), 520, shade["lamp_glow"], 0.4)
    paint.vignette(scene, 0.6)
    return scene


def cellar_cabinet(body, rng):
    """A tall cabinet with two doors ajar."""
    paint.soft_shape(body, lambda d: d.rectangle((6, 6, 134, 214), fill=255), paint.UI["wood"], blur=0.6)
    for x in (10, 72):
        paint.soft_shape(body, lambda d, x=x: d.rectangle((x, 12, x + 58, 208), outline=255, width=4),
                         paint.UI["wood_dark"], blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((60, 100, 80, 120), fill=255), paint.UI["gold"], blur=0.5)


def glyph_wall(body, rng):
    """A dark slab in the wall carved with the three signs."""
    shade = paint.CELLAR
    paint.soft_shape(body, lambda d: d.rounded_rectangle((8, 8, 192, 232), 10, fill=255), shade["stone_dark"], blur=1)
    paint.soft_shape(body, lambda d: d.rounded_rectangle((18, 18, 182, 222), 8, outline=255, width=3),
                     shade["stone"], blur=0.6)
    for k, (x, y) in enumerate(((64, 28), (64, 92), (64, 156)), start=1):
        sign = Image.new("RGBA", (72, 72), (0, 0, 0, 0))
        glyph(k)(sign, rng)
        body.alpha_composite(sign.resize((60, 60), Image.LANCZOS), (x + 6, y))


CELLAR_CUTOUTS = {  # picture: size, drawing
    "cellar/cellar_lantern.png": ((60, 90), cellar_lantern),
    "cellar/cellar_arrow_back.png": ((84, 64), cellar_arrow_back),
    "cellar/cellar_wall_stones.png": ((160, 110), cellar_wall_stones),
    "cellar/cellar_cabinet.png": ((140, 220), cellar_cabinet),
    "cellar/glyph_wall.png": ((200, 240), glyph_wall),
}


def write_pictures(data):
    folder = os.path.join(data, "images", "worlds")
    write_jpeg(os.path.join(folder, "cellar", "cellar_background.jpg"), picture_bytes(cellar_background()))
    write_jpeg(os.path.join(folder, "shelf", "shelf_background.jpg"), picture_bytes(shelf_background()))
    write_cutouts(data, CELLAR_CUTOUTS)
