"""The silhouette scene "garden", from the shore's gate (shore.py draws the
gate). The items themselves are the item pictures and their silhouettes.

images/worlds/garden/garden_background.jpg, garden_bed.png  a walled garden
                          at dusk (roses on the wall, a lawn between
                          flowering hedges, a gravel path) and a dug bed
                          edged with stones
images/worlds/garden/garden_bed_<object>_planted.png  a bed once its object
                          is delivered (GARDEN_OBJECTS: apple, mushroom, rose,
                          leaf, chestnut, umbrella, owl), 140 x 164: the bed
                          in bloom, foliage and flowers of its own colours
                          (GARDEN_BLOOM), the object grown on a stem above"""
import math
import os
import random

import demo_paint as paint

from .emoji import emoji, painted
from .items import ITEMS
from .output import picture_bytes, write_jpeg
from .world import WORLD_H, WORLD_W, write_cutouts


GARDEN_WALL = (250, 330)  # the wall's top and the lawn's far edge
GARDEN_FLOWERS = ((236, 200, 90), (226, 120, 150), (240, 236, 226), (170, 140, 226))


def garden_wall(scene, rng):
    """Trees beyond a stone wall under its coping, roses climbing it."""
    size, (top, bottom) = scene.size, GARDEN_WALL
    for x in range(-40, WORLD_W + 80, 110):
        r, y = rng.uniform(70, 110), top - rng.uniform(10, 60)
        paint.soft_shape(scene, lambda d, x=x, y=y, r=r: d.ellipse((x - r, y - r * 0.8, x + r, y + r * 0.8), fill=255),
                         (34, 40, 52), blur=4)
    stone = paint.textured(size, (104, 84, 76), (140, 114, 98), seed=11, cell=12)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.rectangle((0, top, WORLD_W, bottom), fill=255)), stone)
    joint = (80, 62, 56)
    for y in range(top + 16, bottom, 16):
        paint.soft_shape(scene, lambda d, y=y: d.line([(0, y), (WORLD_W, y)], fill=255, width=2), joint, blur=0.6,
                         opacity=0.7)
        for x in range(0 if (y // 16) % 2 else 24, WORLD_W, 48):
            paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x, y - 16), (x, y)], fill=255, width=2), joint,
                             blur=0.6, opacity=0.6)
    paint.soft_shape(scene, lambda d: d.rectangle((0, top - 10, WORLD_W, top + 4), fill=255), (156, 134, 118), blur=1)
    for middle in (150, 420, 940, 1220):
        for _ in range(60):
            x, y = middle + rng.gauss(0, 50), rng.uniform(top - 6, bottom)
            paint.soft_shape(scene, lambda d, x=x, y=y: d.ellipse((x - 9, y - 6, x + 9, y + 6), fill=255),
                             (46, 86, 44), blur=1.5, opacity=0.9)
        for _ in range(18):
            x, y = middle + rng.gauss(0, 44), rng.uniform(top, bottom - 6)
            paint.soft_shape(scene, lambda d, x=x, y=y: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                             (226, 110, 130), blur=0.8)


def garden_hedges(scene, rng):
    """Flowering hedges down both sides of the lawn, wider as they come near."""
    for side in (0, 1):
        for k in range(9):
            t = k / 8.0
            x, y, r = 30 + t * 20, GARDEN_WALL[1] + 10 + t * 520, 50 + t * 40
            x = x if side == 0 else WORLD_W - x
            paint.soft_shape(scene, lambda d, x=x, y=y, r=r: d.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7),
                                                                       fill=255),
                             paint.mix((44, 84, 44), (66, 112, 56), rng.random()), blur=3)
            for _ in range(6):
                fx, fy = x + rng.uniform(-r * 0.7, r * 0.7), y + rng.uniform(-r * 0.5, r * 0.3)
                paint.soft_shape(scene, lambda d, fx=fx, fy=fy: d.ellipse((fx - 4, fy - 4, fx + 4, fy + 4), fill=255),
                                 rng.choice(GARDEN_FLOWERS), blur=0.8, opacity=0.9)


def garden_background():
    """A walled garden at dusk: trees beyond the wall, roses on it, a lawn
    between flowering hedges and a gravel path; the beds are pictures of
    their own."""
    size, rng, lawn_top = (WORLD_W, WORLD_H), random.Random(7), GARDEN_WALL[1]
    scene = paint.vertical_gradient(size, [(0.0, (40, 36, 84)), (0.2, (120, 80, 120)), (0.3, (196, 130, 120)),
                                           (0.36, (64, 96, 60)), (1.0, (36, 70, 40))])
    paint.glow(scene, (683, 240), 420, (255, 200, 150), 0.45)
    garden_wall(scene, rng)
    lawn = paint.textured(size, (34, 66, 38), (60, 98, 52), seed=12, cell=24)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.rectangle((0, lawn_top, WORLD_W, WORLD_H), fill=255)), lawn)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.rectangle((0, lawn_top, WORLD_W, lawn_top + 40), fill=255),
                                       blur=20), (20, 36, 24), 0.5)
    gravel = paint.textured(size, (150, 130, 100), (196, 176, 140), seed=13, cell=4, contrast=1.6)
    path = [(560, WORLD_H), (806, WORLD_H), (706, lawn_top + 20), (660, lawn_top + 20)]
    paint.fill(scene, paint.shape_mask(size, lambda d: d.polygon(path, fill=255), blur=2), gravel, 0.85)
    garden_hedges(scene, rng)
    for _ in range(200):
        x, y = rng.uniform(0, WORLD_W), rng.uniform(lawn_top + 30, WORLD_H)
        paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x - 3, y), (x, y - 4), (x + 3, y)], fill=255, width=2),
                         (54, 92, 48), blur=0.5, opacity=0.8)
    paint.vignette(scene, 0.45)
    return scene


def garden_bed(body, rng, top=0):
    """A small dug bed of dark earth, its front edged with stones."""
    paint.soft_shape(body, lambda d: d.ellipse((6, top + 10, 134, top + 74), fill=255), (70, 48, 30), blur=1.5)
    for _ in range(20):
        x, y = rng.uniform(20, 120), rng.uniform(top + 20, top + 64)
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x, y, x + 5, y + 3), fill=255), (110, 80, 52), blur=0.5)
    for i in range(22):
        turn = math.pi * (0.05 + 0.9 * i / 21)
        x, y, grey = 70 + 64 * math.cos(turn), top + 42 + 32 * math.sin(turn), rng.randint(140, 176)
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 5, y - 3, x + 5, y + 4), fill=255),
                         (grey, grey - 8, grey - 24), blur=0.6)


# The garden's objects, each with its bed's planted look in its own flowers'
# colours (petals, heart).
GARDEN_OBJECTS = ("apple", "mushroom", "rose", "leaf", "chestnut", "umbrella", "owl")
BED_SIZE = (140, 84)
PLANTED_SIZE = (140, 164)  # the bed at the bottom, the plant above it
GARDEN_GREENS = ((44, 92, 44), (64, 120, 52), (88, 150, 64), (116, 172, 80))  # the foliage from back to front
GARDEN_BLOOM = {"apple": ((250, 226, 232), (240, 200, 90)), "mushroom": ((186, 150, 226), (250, 230, 140)),
                "rose": ((226, 84, 104), (250, 210, 120)), "leaf": ((248, 200, 70), (200, 110, 40)),
                "chestnut": ((252, 244, 220), (230, 160, 70)), "umbrella": ((110, 150, 232), (250, 240, 200)),
                "owl": ((236, 140, 190), (250, 230, 150))}


def blossom(body, centre, reach, petals, heart):
    """A five-petalled flower."""
    x, y = centre
    for k in range(5):
        turn = k * 2 * math.pi / 5
        px, py = x + reach * 0.9 * math.cos(turn), y + reach * 0.9 * math.sin(turn)
        paint.soft_shape(body, lambda d, px=px, py=py: d.ellipse((px - reach * 0.7, py - reach * 0.7, px + reach * 0.7,
                                                                  py + reach * 0.7), fill=255), petals, blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((x - reach * 0.45, y - reach * 0.45, x + reach * 0.45, y + reach * 0.45),
                                               fill=255), heart, blur=0.4)


def garden_bed_planted(name):
    """The drawing of a bed once its object is delivered, in bloom: mounds of
    foliage over the edged bed, spikes of buds at its sides, blossoms of the
    bed's own colours all over, and the object grown on a stem above them."""
    code = dict(ITEMS)[name]
    petals, heart = GARDEN_BLOOM[name]
    top = PLANTED_SIZE[1] - BED_SIZE[1]

    def draw(body, rng):
        garden_bed(body, rng, top)
        for depth, green in enumerate(GARDEN_GREENS):
            for _ in range(7):
                x, y = rng.uniform(16, 124), rng.uniform(top - 6 + depth * 8, top + 18 + depth * 8)
                rx, ry = rng.uniform(12, 20), rng.uniform(8, 13)
                paint.soft_shape(body, lambda d, x=x, y=y, rx=rx, ry=ry: d.ellipse((x - rx, y - ry, x + rx, y + ry),
                                                                                fill=255), green, blur=0.8)
        paint.soft_shape(body, lambda d: d.line([(70, top + 10), (70, 62)], fill=255, width=5), GARDEN_GREENS[1],
                         blur=0.6)
        for box in ((44, 78, 70, 90), (70, 64, 96, 76)):
            paint.soft_shape(body, lambda d, box=box: d.ellipse(box, fill=255), GARDEN_GREENS[2], blur=0.6)
        for x, height in ((18, 40), (122, 46)):
            paint.soft_shape(body, lambda d, x=x, h=height: d.line([(x, top + 10), (x, top + 10 - h)], fill=255,
                                                                   width=3), GARDEN_GREENS[0], blur=0.5)
            for k in range(5):
                blossom(body, (x + (3 if k % 2 else -3), top + 6 - height + k * 8), 4.5 - k * 0.3, petals, heart)
        for _ in range(16):
            blossom(body, (rng.uniform(20, 120), rng.uniform(top - 4, top + 40)), rng.uniform(3.5, 5.5), petals, heart)
        glyph = painted(emoji(code, 70))
        body.alpha_composite(glyph, ((PLANTED_SIZE[0] - glyph.width) // 2, max(0, 68 - glyph.height)))

    return draw


GARDEN_CUTOUTS = {"garden/garden_bed.png": (BED_SIZE, garden_bed)}  # picture: size, drawing
GARDEN_CUTOUTS.update({"garden/garden_bed_%s_planted.png" % name: (PLANTED_SIZE, garden_bed_planted(name))
                       for name in GARDEN_OBJECTS})


def write_pictures(data):
    folder = os.path.join(data, "images", "worlds")
    write_jpeg(os.path.join(folder, "garden", "garden_background.jpg"), picture_bytes(garden_background()))
    write_cutouts(data, GARDEN_CUTOUTS)
