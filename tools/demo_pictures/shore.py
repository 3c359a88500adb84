"""The shore, the demo's first location (maps/shore.world), and its
close-up "chest": the background and everything placed on it, the rain,
the lightning, and the ways to the cellar, the attic and the garden.

images/worlds/shore/shore_background.jpg, cellar/cellar_door.png,
cellar_door_open.png      the shore at dusk; at the beach's left a bank of
                          rock under grass, the cellar's stone doorway in its
                          face with dark steps going down, which the door's
                          closed leaf fills (the open leaf lies swung out
                          against the rock), and on its lower shoulder the
                          hedge of the garden gate with steps up from the
                          sand. The generator checks that the shore's world
                          and models place and size the door and the gate
                          where the bank is painted round them
                          (SHORE_DOOR_AT, SHORE_GATE_AT)
images/worlds/shore/garden_gate.png  the gate in the shore's hedge that
                          leads to the garden, an iron gate in an arch of
                          hedge with the garden glimpsed through it
images/worlds/shore/attic_hatch.png  the loft hatch of the shore's boathouse
                          (painted into the shore's background with the
                          ladder up to it), which leads up to the attic
images/worlds/shore/wishing_well.png  the well that takes the coins
images/worlds/shore/crab.png  the crab that walks over the sand, 72 x 48
                          in a picture CRAB_MARGIN larger on every side,
                          where its shadow fades out (the generator checks
                          that its edges are clear and that the crab's model
                          offsets it by the margin)
images/worlds/shore/butterfly_dir045.png, butterfly_dir135.png,
shore_flowers.png, shore_chest.png, driftwood.png, ship_wheel.png  the
                          shore's creatures and things
images/worlds/shore/rain_ring.png, shore_lightning.png  a rain ring and
                          the shore's flash of lightning
images/worlds/chest/chest_inside.jpg, chest_lid.png  the close-up chest"""
import math
import os
import random
import sys

from PIL import Image

import demo_paint as paint
from demo_files import png_bytes

from .attic import ATTIC
from .output import picture_bytes, write, write_jpeg
from .world import DEMO_DATA, WORLD_H, WORLD_W, lightning_flash, write_cutouts

SEA_TOP, SEA_BOTTOM = 470, 640  # the sea band of the shore, where rain falls


def shore_background():
    """Dusk over the sea: sky, a headland, the sea with its glitter, sand."""
    shade = paint.SHORE
    size = (WORLD_W, WORLD_H)
    scene = paint.vertical_gradient(size, [(0.0, shade["sky_top"]), (0.3, shade["sky_mid"]),
                                           (SEA_TOP / float(WORLD_H), shade["sky_low"]), (1.0, shade["sky_low"])])
    paint.glow(scene, (1040, SEA_TOP), 420, shade["sun"], 0.6)
    paint.soft_shape(scene, lambda d: d.ellipse((990, SEA_TOP - 50, 1090, SEA_TOP + 50), fill=255), shade["sun"], blur=3)
    rng = random.Random(7)
    for (x, y, w, h) in ((420, 220, 260, 16), (860, 300, 200, 11), (1180, 180, 180, 13)):
        paint.soft_shape(scene, lambda d, x=x, y=y, w=w, h=h: d.ellipse((x - w, y - h, x + w, y + h), fill=255),
                         shade["cloud"], blur=8, opacity=0.8)
    paint.soft_shape(scene, lambda d: d.polygon([(0, 380), (120, 360), (300, 420), (420, SEA_TOP + 2), (0, SEA_TOP + 2)],
                                                fill=255), shade["headland"], blur=1)
    sea = paint.vertical_gradient(size, [(0.0, shade["sea_far"]), (SEA_TOP / float(WORLD_H), shade["sea_far"]),
                                         (SEA_BOTTOM / float(WORLD_H), shade["sea_near"]), (1.0, shade["sea_near"])])
    paint.fill(scene, paint.shape_mask(size, lambda d: d.rectangle((0, SEA_TOP, WORLD_W, WORLD_H), fill=255)), sea)
    for _ in range(70):
        y = SEA_TOP + 4 + rng.random() ** 1.4 * (SEA_BOTTOM - SEA_TOP - 10)
        x = 1040 + rng.gauss(0, 30 + (y - SEA_TOP) * 0.7)
        w = 6 + (y - SEA_TOP) * 0.3 * rng.random()
        paint.soft_shape(scene, lambda d, x=x, y=y, w=w: d.ellipse((x - w, y - 1.5, x + w, y + 1.5), fill=255),
                         shade["sun"], blur=1, opacity=0.7)
    beach = [(0, SEA_BOTTOM + 20), (400, SEA_BOTTOM), (900, SEA_BOTTOM + 14), (WORLD_W, SEA_BOTTOM - 4),
             (WORLD_W, WORLD_H), (0, WORLD_H)]
    paint.soft_shape(scene, lambda d: d.polygon([(x, y - 16) for x, y in beach[:4]] + beach[4:], fill=255),
                     shade["sand_wet"], blur=3)
    paint.soft_shape(scene, lambda d: d.line([(x, y - 12) for x, y in beach[:4]], fill=255, width=5, joint="curve"),
                     shade["foam"], blur=2, opacity=0.85)
    sand = paint.textured(size, shade["sand_dark"], shade["sand"], seed=3, cell=48, octaves=2, contrast=0.35)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.polygon(beach, fill=255), blur=2), sand)
    for x, y, w, h in ((180, 890, 90, 76), (300, 912, 46, 40), (1250, 760, 60, 44)):  # rocks lit from the sun, with their shadows
        outline = lambda d, x=x, y=y, w=w, h=h: d.ellipse((x - w, y - h, x + w, y + h // 3), fill=255)
        rock = Image.new("RGBA", size, (0, 0, 0, 0))
        paint.soft_shape(rock, outline, shade["rock"])
        paint.glow(rock, (x + w // 3, y - h // 2), (w // 1.5, h // 1.2), (196, 140, 130), 0.8)
        rock.putalpha(paint.shape_mask(size, outline, blur=1))
        paint.with_shadow(scene, rock, offset=(-22, 6), blur=8, opacity=0.45)
    shore_bank(scene)
    shore_boathouse(scene)
    paint.vignette(scene, 0.4)
    return scene


BOATHOUSE_LEFT = 1110  # the boathouse stands from here to the right edge, over the water


def shore_boathouse(scene):
    """A boathouse on stilts at the water's edge, its gable against the sunset
    and a ladder up to its loft, whose hatch leads to the attic."""
    wood, dark, lit = (84, 58, 48), (44, 30, 30), (206, 128, 92)
    for x in range(BOATHOUSE_LEFT + 30, WORLD_W, 62):  # stilts in the water
        paint.soft_shape(scene, lambda d, x=x: d.rectangle((x, 590, x + 12, 660), fill=255), dark, blur=0.8)
    house = Image.new("RGBA", scene.size, (0, 0, 0, 0))
    left, peak = BOATHOUSE_LEFT + 10, (1255, 212)
    gable_y = lambda x: peak[1] + abs(x - peak[0]) * 126.0 / (peak[0] - left)
    body = [(left, 610), (left, gable_y(left)), peak, (WORLD_W + 40, gable_y(WORLD_W + 40)), (WORLD_W + 40, 610)]
    paint.soft_shape(house, lambda d: d.polygon(body, fill=255), wood, blur=0.8)
    for x in range(left + 14, WORLD_W, 22):  # planks
        paint.soft_shape(house, lambda d, x=x: d.line([(x, gable_y(x) + 4), (x, 608)], fill=255, width=2), dark,
                         opacity=0.7)
    paint.soft_shape(house, lambda d: d.line([(left + 2, gable_y(left) + 6), (left + 2, 608)], fill=255, width=5),
                     lit, blur=1.5, opacity=0.8)
    roof = [(left - 30, gable_y(left - 30) + 4), (peak[0], peak[1] - 10), (WORLD_W + 40, gable_y(WORLD_W + 40) + 4)]
    paint.soft_shape(house, lambda d: d.line(roof, fill=255, width=22, joint="curve"), dark, blur=0.8)
    paint.soft_shape(house, lambda d: d.line(roof[:2], fill=255, width=4), lit, blur=1.5, opacity=0.7)
    paint.soft_shape(house, lambda d: d.rectangle((1190, 450, 1330, 610), fill=255), (34, 24, 24), blur=0.8)
    for x in (1190, 1260):  # the boat doors, open onto the water
        paint.soft_shape(house, lambda d, x=x: d.rectangle((x, 450, x + 70, 610), outline=255, width=5), wood)
    paint.with_shadow(scene, house, offset=(-10, 4), blur=8, opacity=0.4)
    for rail in ((1132, 780, 1166, 400), (1176, 780, 1206, 400)):  # the ladder to the loft
        paint.soft_shape(scene, lambda d, r=rail: d.line(r, fill=255, width=7), (110, 80, 58), blur=0.8)
    for k in range(1, 12):
        t = k / 12.0
        rung = (1132 + 34 * t, 780 - 380 * t, 1176 + 30 * t, 780 - 380 * t)
        paint.soft_shape(scene, lambda d, r=rung: d.line(r, fill=255, width=5), (130, 96, 66), blur=0.8)


# The left of the beach is a bank of rock under a grassy top. The cellar
# door is set into its face, dark steps going down behind it; the garden gate
# stands in the hedge on the bank's lower shoulder, stone steps leading up to
# it from the sand. maps/shore.world places the two entities here (the
# generator checks it), and the models give these sizes.
SHORE_DOOR_AT, SHORE_DOOR_SIZE = (96, 440), (160, 276)
SHORE_DOOR_LEAF = (8, 8, 150, 266)  # the doorway the closed leaf fills, in the door's picture
# The open leaf, swung out against the rock left of the doorway: its picture
# and where it lies against the door's place.
SHORE_DOOR_OPEN_SIZE, SHORE_DOOR_OPEN_OFFSET = (74, 300), (-64, -6)
SHORE_DOOR_HINT = (120, 150)  # the ring, where the key goes
SHORE_GATE_AT, SHORE_GATE_SIZE = (370, 392), (140, 180)
SHORE_GATE_HINT = (70, 90)
SHORE_SHOULDER = 572  # the ground of the bank's shoulder, where the gate stands
SHORE_HEDGE = {"dark": (30, 58, 36), "leaf": (52, 88, 48), "light": (96, 132, 70), "rose": (226, 110, 130)}
DOOR_ARCH_RISE = 30


def arched(box, rise=DOOR_ARCH_RISE):
    """Draws a doorway's shape: upright sides under a flat round arch."""
    x0, y0, x1, y1 = box

    def draw(d):
        d.rectangle((x0, y0 + rise, x1, y1), fill=255)
        d.ellipse((x0, y0, x1, y0 + 2 * rise), fill=255)
    return draw


def shore_doorway():
    """The doorway in the world: the closed leaf's box where it stands."""
    x, y = SHORE_DOOR_AT
    return (x + SHORE_DOOR_LEAF[0], y + SHORE_DOOR_LEAF[1], x + SHORE_DOOR_LEAF[2], y + SHORE_DOOR_LEAF[3])


def hedge(scene, box, rng, roses=12):
    """A clipped hedge: dark leaves, lighter clusters where the sun falls,
    a few roses."""
    x0, y0, x1, y1 = box
    paint.soft_shape(scene, lambda d: d.rounded_rectangle(box, 22, fill=255), SHORE_HEDGE["dark"], blur=2)
    for _ in range(int((x1 - x0) * (y1 - y0) / 90)):
        x, y = rng.uniform(x0 + 6, x1 - 6), rng.uniform(y0 + 6, y1 - 4)
        r = rng.uniform(5, 9)
        lit = (x - x0) / float(x1 - x0) * 0.5 + (1.0 - (y - y0) / float(y1 - y0)) * 0.5
        colour = paint.mix(SHORE_HEDGE["leaf"], SHORE_HEDGE["light"], lit * rng.uniform(0.4, 1.0))
        paint.soft_shape(scene, lambda d, x=x, y=y, r=r: d.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=255),
                         colour, blur=1.2, opacity=0.9)
    for _ in range(roses):
        x, y = rng.uniform(x0 + 10, x1 - 10), rng.uniform(y0 + 8, y1 - 16)
        paint.soft_shape(scene, lambda d, x=x, y=y: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                         SHORE_HEDGE["rose"], blur=0.8)


def shore_bank(scene):
    """The bank of rock at the left of the beach: its face lit from the sun
    on the right, grass along its top, the stone doorway of the cellar with
    its steps down, and the hedge and steps of the garden gate."""
    shade = paint.SHORE
    size = scene.size
    rng = random.Random(17)
    outline = [(0, 330), (80, 312), (180, 324), (262, 352), (312, 400), (330, 470), (340, 548), (540, 550),
               (590, 572), (604, 640), (588, 690), (450, 694), (360, 712), (300, 744), (180, 760), (60, 752),
               (0, 756)]
    # Its shadow on the sand, then the rock.
    paint.soft_shape(scene, lambda d: d.polygon([(x + 18, y + 6) for x, y in outline[9:]] + [(0, 780)], fill=255),
                     (60, 40, 40), blur=10, opacity=0.35)
    rock = paint.textured(size, (58, 48, 62), (112, 96, 106), seed=19, cell=36, octaves=3, contrast=0.7)
    for y in range(340, 760, 34):  # the strata, tilted a little
        paint.soft_shape(rock, lambda d, y=y: d.line([(0, y + 8), (620, y - 6)], fill=255, width=3), (44, 36, 48),
                         blur=1.5, opacity=0.6)
    for _ in range(26):  # cracks
        x, y = rng.uniform(10, 580), rng.uniform(350, 730)
        crack = [(x, y)]
        for _ in range(4):
            x, y = x + rng.uniform(-10, 10), y + rng.uniform(8, 18)
            crack.append((x, y))
        paint.soft_shape(rock, lambda d, c=crack: d.line(c, fill=255, width=2), (36, 28, 38), blur=0.6, opacity=0.7)
    paint.glow(rock, (330, 470), (120, 260), (196, 140, 130), 0.45)
    paint.glow(rock, (600, 620), (90, 120), (196, 140, 130), 0.5)
    paint.glow(rock, (40, 740), (260, 120), (20, 14, 24), 0.5)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.polygon(outline, fill=255), blur=1.5), rock)
    paint.soft_shape(scene, lambda d: d.line(outline[3:6], fill=255, width=4, joint="curve"), (214, 150, 126),
                     blur=2, opacity=0.7)
    # Grass along the top, and tufts hanging over the edge.
    paint.soft_shape(scene, lambda d: d.line(outline[:5], fill=255, width=16, joint="curve"), (58, 84, 50), blur=2)
    for _ in range(70):
        t = rng.random()
        x = 320 * t
        y = (312 + 40 * (t - 0.25) ** 2 * 4) if x < 260 else 352 + (x - 260) * 0.9
        paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x, y + 4), (x + rng.uniform(-6, 6), y - rng.uniform(6, 16))],
                                                            fill=255, width=2), (92, 128, 66), blur=0.5, opacity=0.9)
    # The cellar's doorway: an arch of dressed stone, dark steps going down.
    x0, y0, x1, y1 = shore_doorway()
    frame = (x0 - 16, y0 - 16, x1 + 16, y1 + 6)
    paint.soft_shape(scene, arched(frame, DOOR_ARCH_RISE + 10), (150, 132, 128), blur=1)
    middle = ((x0 + x1) / 2.0, y0 + DOOR_ARCH_RISE + 4)
    for k in range(9):  # the joints of the arch, pointing to its middle
        a = math.radians(180 + 22.5 * k)
        inner = (middle[0] + math.cos(a) * 74, middle[1] + math.sin(a) * 38)
        outer = (middle[0] + math.cos(a) * 96, middle[1] + math.sin(a) * 60)
        paint.soft_shape(scene, lambda d, p=(inner, outer): d.line(p, fill=255, width=2), (96, 82, 84), blur=0.5)
    for y in range(y0 + 70, y1, 48):
        for x in (x0 - 16, x1):
            paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x, y), (x + 16, y)], fill=255, width=2),
                             (96, 82, 84), blur=0.5)
    paint.soft_shape(scene, lambda d: d.line([(x1 + 14, y0 + 24), (x1 + 14, y1)], fill=255, width=3),
                     (220, 176, 150), blur=1, opacity=0.7)
    stair = paint.vertical_gradient(size, [(0.0, (6, 5, 8)), ((y0 + 120) / float(WORLD_H), (8, 6, 9)),
                                           (y1 / float(WORLD_H), (40, 32, 34)), (1.0, (40, 32, 34))])
    paint.fill(scene, paint.shape_mask(size, arched((x0, y0, x1, y1))), stair)
    for k in range(6):  # the steps, narrowing and darkening as they go down
        t = k / 6.0
        lip = y1 - 8 - k * 22 + k * k * 1.2
        inset = 8 + 6 * k
        colour = paint.mix((118, 100, 96), (10, 8, 12), t ** 0.8)
        paint.soft_shape(scene, lambda d, lip=lip, inset=inset: d.rectangle((x0 + inset, lip - 9 + k * 0.8,
                                                                              x1 - inset, lip), fill=255),
                         paint.mix(colour, (10, 8, 12), 0.45), blur=0.6)
        paint.soft_shape(scene, lambda d, lip=lip, inset=inset: d.line([(x0 + inset, lip), (x1 - inset, lip)],
                                                                        fill=255, width=2), colour, blur=0.5)
    paint.soft_shape(scene, lambda d: d.rectangle((x0 - 22, y1 - 2, x1 + 22, y1 + 10), fill=255), (132, 116, 110),
                     blur=1)
    # Steps cut in the shoulder's face up to the gate, and the hedge on it.
    gx = SHORE_GATE_AT[0] + SHORE_GATE_SIZE[0] / 2.0
    rise = (694 - SHORE_SHOULDER) / 5.0
    for k in range(5):
        top = 694 - (k + 1) * rise
        half = 52 - 3 * k
        paint.soft_shape(scene, lambda d, top=top, half=half: d.rectangle((gx - half, top, gx + half, top + rise),
                                                                           fill=255), (84, 70, 76), blur=0.8)
        paint.soft_shape(scene, lambda d, top=top, half=half: d.rectangle((gx - half, top, gx + half, top + 7),
                                                                           fill=255), (170, 148, 136), blur=0.8)
    paint.soft_shape(scene, lambda d: d.rectangle((330, SHORE_SHOULDER - 26, 596, SHORE_SHOULDER + 4), fill=255),
                     (70, 100, 56), blur=2)
    hedge(scene, (328, 468, 600, SHORE_SHOULDER - 4), rng)


def shore_door(body, rng):
    """The cellar door's closed leaf: planks under iron straps, a ring and
    the keyhole the key fits, the sun on its right edge."""
    leaf = SHORE_DOOR_LEAF
    paint.soft_shape(body, arched(leaf), paint.UI["wood_dark"], blur=0.6)
    inner = (leaf[0] + 5, leaf[1] + 5, leaf[2] - 5, leaf[3])
    wood = paint.stretched(paint.textured((12, 60), paint.CELLAR["wood"], (132, 88, 56), seed=23, cell=4,
                                          octaves=2), body.size)
    paint.fill(body, paint.shape_mask(body.size, arched(inner, DOOR_ARCH_RISE - 3)), wood)
    for x in range(inner[0] + 27, inner[2] - 8, 27):
        paint.soft_shape(body, lambda d, x=x: d.line([(x, inner[1] + 4), (x, inner[3])], fill=255, width=2),
                         paint.UI["wood_dark"], blur=0.5)
    iron = (46, 40, 42)
    for y in (80, 214):
        paint.soft_shape(body, lambda d, y=y: d.rectangle((leaf[0] + 2, y, leaf[2] - 26, y + 10), fill=255), iron,
                         blur=0.5)
        for x in range(leaf[0] + 12, leaf[2] - 26, 22):
            paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 2, y + 3, x + 2, y + 7), fill=255),
                             (110, 100, 96))
    ring = SHORE_DOOR_HINT
    paint.soft_shape(body, lambda d: d.ellipse((ring[0] - 7, ring[1] - 20, ring[0] + 7, ring[1] - 6), fill=255), iron)
    paint.soft_shape(body, lambda d: d.ellipse((ring[0] - 12, ring[1] - 12, ring[0] + 12, ring[1] + 12), outline=255,
                                               width=4), paint.UI["gold"], blur=0.5)
    paint.soft_shape(body, lambda d: d.rounded_rectangle((ring[0] - 10, ring[1] + 22, ring[0] + 10, ring[1] + 50), 5,
                                                         fill=255), iron, blur=0.5)
    paint.soft_shape(body, lambda d: d.polygon([(ring[0], ring[1] + 28), (ring[0] - 3, ring[1] + 44),
                                                (ring[0] + 3, ring[1] + 44)], fill=255), (8, 6, 6))
    paint.soft_shape(body, lambda d: d.line([(leaf[2] - 4, leaf[1] + 30), (leaf[2] - 4, leaf[3])], fill=255, width=4),
                     (226, 164, 120), blur=1.5, opacity=0.6)


def shore_door_open(body, rng):
    """The leaf swung out against the rock, seen from the side of its hinge:
    narrow, its free edge nearer and taller."""
    hinge, free = SHORE_DOOR_OPEN_SIZE[0] - 8, 8
    top = lambda t: (10 + 14 * t) - 26 * math.sin(math.pi * t) * (1.0 - 0.3 * t)
    bottom = lambda t: 292 - 20 * t
    edge_x = lambda t: free + (hinge - free) * t
    shape = [(edge_x(k / 8.0), top(k / 8.0) + 26) for k in range(9)] + [(hinge, bottom(1)), (free, bottom(0))]
    paint.soft_shape(body, lambda d: d.polygon(shape, fill=255), paint.UI["wood_dark"], blur=0.6)
    face = [(x + (2 if x < hinge else -2), y + 3) for x, y in shape[:9]] + [(hinge - 2, bottom(1) - 3),
                                                                          (free + 2, bottom(0) - 3)]
    paint.soft_shape(body, lambda d: d.polygon(face, fill=255), (104, 68, 42), blur=0.5)
    for t in (0.25, 0.5, 0.75):
        paint.soft_shape(body, lambda d, t=t: d.line([(edge_x(t), top(t) + 30), (edge_x(t), bottom(t) - 3)],
                                                     fill=255, width=2), paint.UI["wood_dark"], blur=0.4)
    for y in (74, 206):
        paint.soft_shape(body, lambda d, y=y: d.line([(free, y + 12), (hinge, y)], fill=255, width=9), (46, 40, 42),
                         blur=0.4)
    paint.soft_shape(body, lambda d: d.line([(free + 1, top(0) + 28), (free + 1, bottom(0) - 2)], fill=255, width=3),
                     (200, 140, 100), blur=1, opacity=0.7)


def garden_gate(body, rng):
    """An iron gate in an arch of hedge, the garden glimpsed through it."""
    hedge_colour = SHORE_HEDGE
    paint.soft_shape(body, lambda d: d.rounded_rectangle((4, 4, 136, 176), 62, fill=255), hedge_colour["dark"], blur=1)
    for _ in range(150):  # leaves over the arch and down both sides
        if rng.random() < 0.5:
            a, reach = rng.uniform(math.pi, 2 * math.pi), rng.uniform(44, 62)
            x, y = 70 + reach * math.cos(a), 68 + reach * math.sin(a)
        else:
            x, y = rng.choice((rng.uniform(8, 26), rng.uniform(114, 132))), rng.uniform(66, 172)
        s = rng.uniform(5, 8)
        colour = paint.mix(hedge_colour["leaf"], hedge_colour["light"], rng.uniform(0, 1) * (1.0 - y / 220.0))
        paint.soft_shape(body, lambda d, x=x, y=y, s=s: d.ellipse((x - s, y - s * 0.7, x + s, y + s * 0.7), fill=255),
                         colour, blur=1)
    opening = (26, 30, 114, 176)
    glimpse = paint.vertical_gradient(body.size, [(0.0, (52, 40, 74)), (0.45, (150, 96, 96)), (0.62, (60, 96, 58)),
                                                  (1.0, (82, 120, 64))])
    paint.fill(body, paint.shape_mask(body.size, lambda d: d.rounded_rectangle(opening, 44, fill=255)), glimpse)
    for x, y in ((48, 128), (92, 120), (70, 142)):
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                         hedge_colour["rose"], blur=0.6)
    for _ in range(6):
        x, y = rng.uniform(10, 130), rng.uniform(10, 120)
        if 26 < x < 114 and y > 30:
            continue
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                         hedge_colour["rose"], blur=0.6)
    iron = (28, 26, 32)
    for x in range(36, 112, 13):
        paint.soft_shape(body, lambda d, x=x: d.line([(x, 66), (x, 174)], fill=255, width=3), iron, blur=0.4)
        paint.soft_shape(body, lambda d, x=x: d.polygon([(x - 4, 68), (x, 58), (x + 4, 68)], fill=255), iron)
    for y in (92, 150):
        paint.soft_shape(body, lambda d, y=y: d.line([(28, y), (112, y)], fill=255, width=4), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.arc((32, 36, 108, 104), 180, 360, fill=255, width=4), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.line([(70, 36), (70, 92)], fill=255, width=3), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.ellipse((66, 118, 74, 126), fill=255), paint.UI["gold"], blur=0.4)


def shore_flowers(body, rng):
    shade = paint.SHORE
    for _ in range(14):
        x, y = rng.uniform(20, 180), rng.uniform(40, 100)
        paint.soft_shape(body, lambda d, x=x, y=y: d.line([(x, y), (x + rng.uniform(-8, 8), 118)], fill=255, width=3),
                         (70, 110, 60), blur=0.5)
        colour = rng.choice(((236, 120, 150), (250, 210, 110), (200, 150, 230)))
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 9, y - 9, x + 9, y + 9), fill=255), colour, blur=0.8)
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 3, y - 3, x + 3, y + 3), fill=255), shade["sun"])


def shore_chest(body, rng):
    wood, dark = paint.UI["wood"], paint.UI["wood_dark"]
    paint.soft_shape(body, lambda d: d.rounded_rectangle((10, 40, 170, 120), 8, fill=255), wood, blur=0.6)
    paint.soft_shape(body, lambda d: d.pieslice((10, 6, 170, 76), 180, 360, fill=255), paint.UI["wood_light"], blur=0.6)
    for x in (30, 150):
        paint.soft_shape(body, lambda d, x=x: d.rectangle((x - 5, 12, x + 5, 120), fill=255), paint.UI["gold_dark"])
    paint.soft_shape(body, lambda d: d.rectangle((82, 50, 98, 70), fill=255), paint.UI["gold"], blur=0.5)
    paint.soft_shape(body, lambda d: d.line([(12, 42), (168, 42)], fill=255, width=3), dark)


def driftwood(body, rng):
    paint.soft_shape(body, lambda d: d.rounded_rectangle((6, 20, 254, 52), 16, fill=255), (150, 120, 96), blur=0.8)
    for _ in range(9):
        y = rng.uniform(26, 46)
        paint.soft_shape(body, lambda d, y=y: d.line([(20, y), (240, y + rng.uniform(-3, 3))], fill=255, width=1),
                         (110, 86, 70), blur=0.5, opacity=0.8)
    paint.soft_shape(body, lambda d: d.ellipse((232, 20, 256, 52), fill=255), (196, 168, 136), blur=0.6)


def ship_wheel(body, rng):
    wood, gold = paint.UI["wood_light"], paint.UI["gold_dark"]
    for k in range(8):
        a = math.radians(k * 45)
        paint.soft_shape(body, lambda d, a=a: d.line([(70, 70), (70 + 66 * math.cos(a), 70 + 66 * math.sin(a))],
                                                     fill=255, width=8), wood, blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((20, 20, 120, 120), outline=255, width=10), paint.UI["wood"], blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((58, 58, 82, 82), fill=255), gold, blur=0.5)


# The crab walks over the sand: its picture reaches CRAB_MARGIN beyond it on
# every side, where its shadow fades out, and models/crab.model's offset
# puts the crab itself where a picture of its own size would stand.
CRAB_SIZE = (72, 48)
CRAB_MARGIN = 12
CRAB_PICTURE = (CRAB_SIZE[0] + 2 * CRAB_MARGIN, CRAB_SIZE[1] + 2 * CRAB_MARGIN)


def crab(body, rng):
    shell, dark = (214, 92, 60), (150, 56, 40)
    left = top = CRAB_MARGIN
    middle = left + CRAB_SIZE[0] // 2
    for side in (-1, 1):
        for k in range(3):
            x = middle + side * (12 + 6 * k)
            paint.soft_shape(body, lambda d, x=x, side=side, k=k: d.line([(x, top + 30),
                                                                       (x + side * 10, top + 42 - 2 * k)],
                                                                      fill=255, width=3), dark, blur=0.5)
        paint.soft_shape(body, lambda d, side=side: d.line([(middle + side * 14, top + 22),
                                                            (middle + side * 24, top + 12)], fill=255, width=3),
                         dark, blur=0.5)
        paint.soft_shape(body, lambda d, side=side: d.ellipse((middle + side * 26 - 7, top + 4,
                                                               middle + side * 26 + 7, top + 16), fill=255),
                         shell, blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((left + 18, top + 16, left + 54, top + 38), fill=255), shell, blur=0.6)
    for x in (left + 30, left + 42):
        paint.soft_shape(body, lambda d, x=x: d.ellipse((x - 2, top + 14, x + 2, top + 18), fill=255), (20, 20, 24))


def clear_edges(picture):
    """Whether the picture is transparent all along its edges."""
    box = picture.getchannel("A").getbbox()
    return box is None or (box[0] > 0 and box[1] > 0 and box[2] < picture.width and box[3] < picture.height)


BUTTERFLY = (48, 40)  # the picture; the butterfly's middle is its middle


def butterfly(heading):
    """A butterfly seen from above, its wings spread, its head towards the
    heading (degrees, 0 to the right, 90 up the screen): orange wings edged
    in black with white spots, the smaller hind wings behind. The game
    mirrors it for flights to the left, so both pictures head right: the
    climbing one up, the other down."""
    def draw(body, rng):
        cx, cy = BUTTERFLY[0] / 2.0, BUTTERFLY[1] / 2.0
        a = math.radians(-heading)
        at = lambda along, across: (cx + math.cos(a) * along - math.sin(a) * across,
                                    cy + math.sin(a) * along + math.cos(a) * across)
        for side in (-1, 1):
            hind = [at(-1, 0), at(-3, side * 12), at(-10, side * 13), at(-13, side * 6), at(-7, 0)]
            fore = [at(3, 0), at(11, side * 8), at(10, side * 18), at(1, side * 19), at(-3, side * 9)]
            for wing, fill in ((hind, (250, 176, 70)), (fore, (236, 124, 40))):
                paint.soft_shape(body, lambda d, w=wing: d.polygon(w, fill=255), (28, 20, 18), blur=0.4)
                inner = [(cx + (x - cx) * 0.78, cy + (y - cy) * 0.78) for x, y in wing]
                paint.soft_shape(body, lambda d, w=inner: d.polygon(w, fill=255), fill, blur=0.4)
            for along, across in ((8, 16), (4, 18), (-8, 12)):
                x, y = at(along, side * across)
                paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 1, y - 1, x + 1, y + 1), fill=255),
                                 (255, 250, 236))
            tip = at(16, side * 5)
            paint.soft_shape(body, lambda d, t=tip: d.line([at(8, 0), t], fill=255, width=1), (28, 20, 18))
        paint.soft_shape(body, lambda d: d.line([at(-9, 0), at(8, 0)], fill=255, width=3), (28, 20, 18), blur=0.3)
    return draw


def chest_inside():
    """The open chest from above: dark wood walls round a velvet floor."""
    size = (512, 512)
    scene = paint.textured(size, paint.UI["wood_dark"], paint.UI["wood"], seed=21, cell=24, octaves=3, contrast=0.5)
    paint.soft_shape(scene, lambda d: d.rounded_rectangle((60, 150, 452, 470), 14, fill=255), (96, 30, 44), blur=2)
    paint.glow(scene, (256, 300), 200, (150, 60, 70), 0.5)
    paint.vignette(scene, 0.5)
    return scene


def chest_lid(body, rng):
    paint.soft_shape(body, lambda d: d.rounded_rectangle((10, 10, 390, 130), 18, fill=255), paint.UI["wood_light"],
                     blur=0.6)
    for x in (60, 340):
        paint.soft_shape(body, lambda d, x=x: d.rectangle((x - 8, 10, x + 8, 130), fill=255), paint.UI["gold_dark"])


def rain_ring(x, y):
    """A ring spreading on water: a thin light ellipse."""
    dx, dy = (x - 15.5) / 15.0, (y - 7.5) / 7.0
    r = math.sqrt(dx * dx + dy * dy)
    alpha = max(0, int(255 * (1.0 - abs(r - 0.8) * 5)))
    return (220, 236, 240, alpha)


def attic_hatch(body, rng):
    """The boathouse's loft hatch, ajar on its iron hinges, the dark loft
    behind it."""
    paint.soft_shape(body, lambda d: d.rectangle((6, 6, 154, 104), fill=255), (60, 42, 34), blur=0.6)
    paint.soft_shape(body, lambda d: d.rectangle((16, 14, 144, 98), fill=255), (20, 14, 14), blur=0.6)
    leaf = [(16, 14), (112, 20), (112, 96), (16, 98)]
    paint.soft_shape(body, lambda d: d.polygon(leaf, fill=255), ATTIC["board"], blur=0.6)
    for x in range(34, 112, 20):
        paint.soft_shape(body, lambda d, x=x: d.line([(x, 17), (x, 97)], fill=255, width=2), ATTIC["board_dark"])
    for y in (30, 80):  # hinges and a ring to pull
        paint.soft_shape(body, lambda d, y=y: d.line([(16, y), (70, y)], fill=255, width=6), (40, 36, 36), blur=0.4)
    paint.soft_shape(body, lambda d: d.ellipse((92, 48, 108, 64), outline=255, width=3), paint.UI["gold_dark"])
    paint.soft_shape(body, lambda d: d.line([(112, 20), (112, 96)], fill=255, width=3), (230, 150, 100), blur=0.8)


def wishing_well(body, rng):
    """A round stone well under a little wooden roof."""
    shade = paint.CELLAR
    wood, dark = paint.UI["wood"], paint.UI["wood_dark"]
    for x in (30, 132):
        paint.soft_shape(body, lambda d, x=x: d.rectangle((x, 40, x + 8, 130), fill=255), wood, blur=0.5)
    paint.soft_shape(body, lambda d: d.polygon([(10, 50), (85, 6), (160, 50)], fill=255), dark, blur=0.6)
    paint.soft_shape(body, lambda d: d.rounded_rectangle((16, 110, 154, 184), 14, fill=255), shade["stone"], blur=0.8)
    paint.soft_shape(body, lambda d: d.ellipse((16, 96, 154, 128), fill=255), shade["stone_light"], blur=0.8)
    paint.soft_shape(body, lambda d: d.ellipse((30, 102, 140, 122), fill=255), (20, 40, 52), blur=1)
    for _ in range(10):
        x, y = rng.uniform(24, 140), rng.uniform(134, 176)
        paint.soft_shape(body, lambda d, x=x, y=y: d.rounded_rectangle((x, y, x + 16, y + 9), 3, outline=255,
                                                                        width=1), shade["stone_dark"], blur=0.4)


def shore_lightning():
    """The shore's flash: the sky lit, and a bolt forking down from the
    clouds to the sea beyond the headland."""
    flash = lightning_flash()
    rng = random.Random(71)
    bolt = Image.new("RGBA", flash.size, (0, 0, 0, 0))
    for start, end, width in (((330, 150), (420, SEA_TOP), 6), ((372, 300), (520, 420), 3)):
        points, (x, y) = [start], start
        steps = 9
        for k in range(1, steps + 1):
            t = k / float(steps)
            x = start[0] + (end[0] - start[0]) * t + (rng.uniform(-26, 26) if k < steps else 0)
            y = start[1] + (end[1] - start[1]) * t
            points.append((x, y))
        paint.soft_shape(bolt, lambda d, p=points, w=width: d.line(p, fill=255, width=w * 5), (120, 140, 255),
                         blur=10, opacity=0.7)
        paint.soft_shape(bolt, lambda d, p=points, w=width: d.line(p, fill=255, width=w), (255, 255, 255), blur=1)
    flash.alpha_composite(bolt)
    return flash


def check_shore_data():
    """The shore's world and models place and size the door and the gate
    where the bank is painted round them."""
    import xml.etree.ElementTree as tree
    data = DEMO_DATA
    world = {e.get("script_id"): e for e in tree.parse(os.path.join(data, "maps", "shore.world")).iter("entity")}
    for name, at, sprites, hint in (
            ("cellar_door", SHORE_DOOR_AT, {"base": (SHORE_DOOR_SIZE, (0, 0)),
                                            "open": (SHORE_DOOR_OPEN_SIZE, SHORE_DOOR_OPEN_OFFSET)}, SHORE_DOOR_HINT),
            ("garden_gate", SHORE_GATE_AT, {"base": (SHORE_GATE_SIZE, (0, 0))}, SHORE_GATE_HINT)):
        model = tree.parse(os.path.join(data, "models", name + ".model")).getroot()
        found = {"at": (int(world[name].get("x")), int(world[name].get("y"))),
                 "hint": (int(model.find("node").get("x")), int(model.find("node").get("y")))}
        expected = {"at": at, "hint": hint}
        for sprite in model.iter("sprite"):
            found[sprite.get("id")] = ((int(sprite.get("w")), int(sprite.get("h"))),
                                       (int(sprite.get("offset_x")), int(sprite.get("offset_y"))))
        expected.update(sprites)
        selection = model.find("pixel_map")
        found["selection"] = (int(selection.get("w")), int(selection.get("h")))
        expected["selection"] = sprites["base"][0]
        if found != expected:
            sys.exit("%s: the data gives %s, the pictures need %s" % (name, found, expected))
    sprite = tree.parse(os.path.join(data, "models", "crab.model")).getroot().find("sprite")
    found = ((int(sprite.get("w")), int(sprite.get("h"))), (int(sprite.get("offset_x")), int(sprite.get("offset_y"))))
    if found != (CRAB_PICTURE, (-CRAB_MARGIN, -CRAB_MARGIN)):
        sys.exit("crab: the model gives %s, the picture needs %s" % (found, (CRAB_PICTURE, (-CRAB_MARGIN,) * 2)))


SHORE_CUTOUTS = {  # picture: size, drawing
    "shore/shore_flowers.png": ((200, 130), shore_flowers),
    "shore/shore_chest.png": ((180, 130), shore_chest),
    "shore/driftwood.png": ((262, 64), driftwood),
    "shore/ship_wheel.png": ((140, 140), ship_wheel),
    "shore/crab.png": (CRAB_PICTURE, crab),
    "shore/butterfly_dir135.png": (BUTTERFLY, butterfly(-45)),
    "shore/butterfly_dir045.png": (BUTTERFLY, butterfly(45)),
    "shore/attic_hatch.png": ((160, 110), attic_hatch),
    "shore/garden_gate.png": (SHORE_GATE_SIZE, garden_gate),
    "shore/wishing_well.png": ((170, 190), wishing_well),
    # The cellar's door stands in the shore's bank.
    "cellar/cellar_door.png": (SHORE_DOOR_SIZE, shore_door),
    "cellar/cellar_door_open.png": (SHORE_DOOR_OPEN_SIZE, shore_door_open),
    "chest/chest_lid.png": ((400, 142), chest_lid),
}


def write_pictures(data):
    check_shore_data()
    folder = os.path.join(data, "images", "worlds")
    paint.save_png(shore_lightning(), os.path.join(folder, "shore", "shore_lightning.png"))
    write_jpeg(os.path.join(folder, "shore", "shore_background.jpg"), picture_bytes(shore_background()))
    write_jpeg(os.path.join(folder, "chest", "chest_inside.jpg"), picture_bytes(chest_inside()))
    write(os.path.join(folder, "shore", "rain_ring.png"), png_bytes(32, 16, rain_ring))
    write_cutouts(data, SHORE_CUTOUTS)
    with Image.open(os.path.join(folder, "shore", "crab.png")) as crab_picture:
        if not clear_edges(crab_picture):
            sys.exit("crab: its shadow is cut off at the picture's edges")
