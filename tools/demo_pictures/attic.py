"""The attic, the list scene (from the shore's hatch): a cluttered loft
painted in layers from the back wall to the front of the floor. Each listed
item is set among the layers at a depth of its own, sized, turned and now
and then tinted into its surroundings; whatever lies in front of it cuts its
picture, and the scene's light falls on it as on the rest. The chest of
drawers stands with its top drawer pulled out and the things inside it; the
closed drawer's picture is the same scene with the drawer shut, cut to where
they differ.

images/worlds/attic/attic_background.jpg, attic_<item>.png, attic_drawer.png
                          the list hidden-object scene: a cluttered loft by a
                          dormer's light (shelves of books, crates under a
                          dust sheet, a trunk, a coat rack, a chest of
                          drawers with its top drawer pulled out and full),
                          painted in layers; each item (ATTIC_ITEMS) drawn at
                          its own size and angle where it lies, cut by what
                          stands in front of it, lit as the scene and now and
                          then tinted into it; the shut drawer is the same
                          scene with the drawer closed, cut to where the two
                          differ. The generator checks that the attic's world
                          and models place and size each picture as drawn and
                          that a found item leaves a change (ATTIC_LIT)"""
import functools
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageEnhance

import demo_paint as paint

from .emoji import emoji, painted
from .items import ITEMS
from .output import picture_bytes, write_jpeg
from .world import DEMO_DATA, WORLD_H, WORLD_W


ATTIC = {"beam": (92, 60, 40), "board": (138, 98, 62), "board_dark": (84, 56, 36), "dust": (236, 214, 170),
         "wall": (112, 78, 50), "cloth": (206, 196, 172), "coat": (70, 78, 60), "inside": (52, 34, 22)}
# Depths: the wall and floor, the furniture against the wall, the things in
# the middle of the room and those at the front.
ATTIC_WALL, ATTIC_FAR, ATTIC_MID, ATTIC_NEAR = 0, 1, 2, 3
# name: (centre, reach, turn in degrees, depth, tint colour and share); the
# red items lie in the open drawer.
ATTIC_ITEMS = {
    "book": ((226, 352), 96, 90, 1.2, ((92, 60, 40), 0.25)),
    "hourglass": ((132, 238), 70, -12, 1.2, ((92, 60, 40), 0.2)),
    "scroll": ((488, 418), 86, -22, 2.3, None),
    "mirror": ((636, 506), 128, -6, 1.8, None),
    "teapot": ((748, 552), 78, 8, 2.2, None),
    "bell": ((812, 212), 56, 14, 1.1, ((40, 26, 18), 0.35)),
    "hat": ((928, 268), 80, 18, 1.5, None),
    "vase": ((1062, 404), 88, 0, 1.2, None),
    "clock": ((1138, 414), 74, -8, 1.1, None),
    "dice": ((812, 736), 40, 28, 2.8, None),
    "candle": ((1096, 556), 84, 72, 2.0, None),
    "letter": ((1212, 560), 82, -14, 2.0, None),
    "coin": ((683, 318), 42, 0, 1.0, None),
}
ATTIC_LIT = 0.5  # the share of an item's pixels that may match the scene behind it
ATTIC_DRAWER_KNOB = (1155, 534)  # where a player clicks the shut drawer


def attic_roof_and_window(layer, rng):
    """Sloping roof boards, rafters, the dormer's window and its sill."""
    size = layer.size
    wall = paint.stretched(paint.textured((WORLD_W // 24, WORLD_H // 2), ATTIC["board_dark"], ATTIC["wall"], seed=31,
                                          cell=2, octaves=2, contrast=0.8), size)
    layer.paste(wall)
    for x in range(0, WORLD_W, 68):  # the wall's planks
        paint.soft_shape(layer, lambda d, x=x: d.line([(x, 0), (x, 620)], fill=255, width=3), ATTIC["beam"], blur=1)
    for corner, ridge in ((0, 600), (WORLD_W, 766)):  # the roof's slopes
        slope = [(corner, 0), (ridge, 0), (corner, 440)]
        paint.soft_shape(layer, lambda d, s=slope: d.polygon(s, fill=255), ATTIC["board_dark"], blur=2)
        for k in range(1, 9):
            t = k / 9.0
            line = [(corner + (ridge - corner) * t, 0), (corner, 440 * t)]
            paint.soft_shape(layer, lambda d, l=line: d.line(l, fill=255, width=4), ATTIC["beam"], blur=1)
    paint.soft_shape(layer, lambda d: d.rectangle((0, 70, WORLD_W, 92), fill=255), ATTIC["beam"], blur=1)
    paint.soft_shape(layer, lambda d: d.rectangle((584, 108, 782, 342), fill=255), ATTIC["beam"], blur=1)
    sky = paint.vertical_gradient((174, 210), [(0.0, (92, 84, 150)), (0.6, (232, 160, 120)), (1.0, (250, 206, 150))])
    layer.paste(sky, (596, 120))
    for line in ((683, 120, 683, 330), (596, 225, 770, 225)):  # the window's bars
        paint.soft_shape(layer, lambda d, l=line: d.line(l, fill=255, width=8), ATTIC["beam"], blur=0.8)
    paint.soft_shape(layer, lambda d: d.rectangle((570, 330, 796, 346), fill=255), ATTIC["board"], blur=0.8)
    for corner, side in (((0, 92), 1), ((WORLD_W, 92), -1)):  # cobwebs in the corners
        attic_cobweb(layer, corner, side)


def attic_cobweb(layer, corner, side):
    """Threads fanning from a corner and the rings that join them."""
    x, y = corner
    angles = [math.radians(a) for a in range(0, 91, 18)]
    ends = [(x + side * 110 * math.cos(a), y + 110 * math.sin(a)) for a in angles]
    for end in ends:
        paint.soft_shape(layer, lambda d, e=end: d.line([corner, e], fill=255, width=1), (230, 224, 210), blur=0.5,
                         opacity=0.5)
    for reach in (34, 62, 90):
        ring = [(x + side * reach * math.cos(a), y + reach * math.sin(a)) for a in angles]
        paint.soft_shape(layer, lambda d, r=ring: d.line(r, fill=255, width=1), (230, 224, 210), blur=0.5,
                         opacity=0.45)


def attic_floor(layer, rng):
    """Floor boards running towards the back wall, darker where they meet it."""
    floor = paint.vertical_gradient((WORLD_W, WORLD_H - 600), [(0.0, ATTIC["board_dark"]), (1.0, ATTIC["board"])])
    layer.paste(floor, (0, 600))
    for k in range(-14, 15):  # seams meeting far behind the wall
        bottom = 683 + k * 130
        paint.soft_shape(layer, lambda d, b=bottom: d.line([(683 + (b - 683) * 0.45, 600), (b, WORLD_H)], fill=255,
                                                           width=3), ATTIC["beam"], blur=1, opacity=0.7)
    paint.soft_shape(layer, lambda d: d.rectangle((0, 592, WORLD_W, 606), fill=255), ATTIC["beam"], blur=1)


def attic_glyph(layer, code, reach, centre, turn=0, dim=0.85):
    """A thing of the clutter from the emoji font, dimmed, with its shadow."""
    glyph = painted(emoji(code, reach)).rotate(turn, Image.BICUBIC, expand=True)
    glyph = Image.composite(ImageEnhance.Brightness(glyph).enhance(dim), glyph, glyph.getchannel("A"))
    at = (int(centre[0] - glyph.width / 2), int(centre[1] - glyph.height / 2))
    layer.alpha_composite(paint.shadow_of(glyph, offset=(-5, 4), blur=4, opacity=0.5), at)
    layer.alpha_composite(glyph, at)


def attic_bookshelf(layer, rng):
    """A tall shelf of books and jars against the left wall."""
    wood, dark = ATTIC["board"], ATTIC["board_dark"]
    paint.soft_shape(layer, lambda d: d.rectangle((40, 150, 330, 712), fill=255), ATTIC["inside"], blur=1)
    gaps = {0: (92, 176), 1: (180, 270), 2: (150, 210)}
    for row, top in enumerate((170, 304, 438, 572)):
        bottom, x = top + 120, 60
        while x < 310:
            width, height = rng.randint(14, 30), rng.randint(70, 112)
            gap = gaps.get(row)
            if gap and gap[0] <= x < gap[1]:
                x = gap[1]
                continue
            tone = rng.choice(((120, 50, 40), (60, 80, 70), (140, 110, 60), (70, 60, 90), (150, 130, 100)))
            width = min(width, 310 - x)
            paint.soft_shape(layer, lambda d, x=x, w=width, h=height, b=bottom: d.rectangle((x, b - h, x + w, b),
                                                                                             fill=255), tone, blur=0.6)
            paint.soft_shape(layer, lambda d, x=x, w=width, h=height, b=bottom: d.line(
                (x + 3, b - h + 12, x + w - 3, b - h + 12), fill=255, width=2), paint.UI["gold_dark"], opacity=0.7)
            x += width + rng.randint(1, 4)
        paint.soft_shape(layer, lambda d, b=bottom: d.rectangle((36, b, 334, b + 14), fill=255), wood, blur=0.8)
    for x in (30, 316):  # the shelf's sides
        paint.soft_shape(layer, lambda d, x=x: d.rectangle((x, 140, x + 20, 720), fill=255), dark, blur=0.8)
    paint.soft_shape(layer, lambda d: d.rectangle((26, 136, 344, 152), fill=255), wood, blur=0.8)
    attic_glyph(layer, 0x1FAD9, 64, (180, 520))  # a jar
    attic_glyph(layer, 0x1F9F3, 110, (190, 92))  # a suitcase on top
    attic_glyph(layer, 0x1FA86, 62, (282, 400))  # a nesting doll


def attic_lantern(layer, rng):
    """A lantern hanging from a rafter on its chain."""
    paint.soft_shape(layer, lambda d: d.line([(470, 80), (470, 150)], fill=255, width=3), (40, 34, 30))
    paint.soft_shape(layer, lambda d: d.rectangle((446, 150, 494, 222), outline=255, width=5), (40, 34, 30), blur=0.5)
    paint.soft_shape(layer, lambda d: d.rectangle((451, 155, 489, 217), fill=255), (232, 196, 120), blur=1)
    paint.soft_shape(layer, lambda d: d.polygon([(440, 152), (470, 132), (500, 152)], fill=255), (40, 34, 30))
    # The bell's cord.
    paint.soft_shape(layer, lambda d: d.line([(812, 80), (812, 186)], fill=255, width=2), (40, 34, 30))


def attic_drawer_front(layer, box, knob=True, wood=ATTIC["board"]):
    """A drawer's front with its edge and brass knob."""
    x0, y0, x1, y1 = box
    paint.soft_shape(layer, lambda d: d.rectangle(box, fill=255), wood, blur=0.6)
    paint.soft_shape(layer, lambda d: d.rectangle(box, outline=255, width=4), ATTIC["board_dark"], blur=0.5)
    if knob:
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        paint.soft_shape(layer, lambda d: d.ellipse((cx - 12, cy - 12, cx + 12, cy + 12), fill=255),
                         paint.UI["gold"], blur=0.5)


def attic_chest(layer, rng, drawer_open):
    """The chest of drawers at the right, its top drawer shut or pulled out."""
    paint.soft_shape(layer, lambda d: d.rectangle((1004, 470, 1306, 770), fill=255), ATTIC["beam"], blur=1)
    paint.soft_shape(layer, lambda d: d.rectangle((990, 458, 1320, 480), fill=255), ATTIC["board"], blur=0.8)
    for top in (590, 684):
        attic_drawer_front(layer, (1020, top, 1290, top + 80))
    if not drawer_open:
        attic_drawer_front(layer, (1020, 494, 1290, 574))
        return
    # The pulled-out drawer: its dark inside, then its sides and bottom.
    inside = [(1020, 494), (1290, 494), (1300, 610), (1010, 610)]
    paint.soft_shape(layer, lambda d: d.polygon(inside, fill=255), ATTIC["inside"], blur=0.6)
    for side in ([(1020, 494), (1034, 494), (1024, 610), (1010, 610)],
                 [(1276, 494), (1290, 494), (1300, 610), (1286, 610)]):
        paint.soft_shape(layer, lambda d, s=side: d.polygon(s, fill=255), ATTIC["board"], blur=0.5)
    for _ in range(7):  # papers and ribbons among the drawer's things
        x, y = rng.uniform(1040, 1260), rng.uniform(560, 600)
        sheet = [(x, y), (x + 46, y - 6), (x + 50, y + 20), (x + 4, y + 24)]
        paint.soft_shape(layer, lambda d, s=sheet: d.polygon(s, fill=255),
                         rng.choice(((226, 214, 186), (190, 70, 70), (200, 180, 140))), blur=0.6, opacity=0.9)


def attic_drawer_front_open(layer, rng, drawer_open):
    """The open drawer's front, which lies in front of what the drawer holds."""
    if drawer_open:
        # Nearer the window than the shut fronts: lit, and its shadow on them.
        paint.soft_shape(layer, lambda d: d.rectangle((1012, 688, 1298, 712), fill=255), (20, 12, 8), blur=5,
                         opacity=0.7)
        attic_drawer_front(layer, (1008, 602, 1302, 690), wood=(196, 150, 100))


def attic_wall_things(layer, rng):
    """A framed picture leaning on the wall over the chest, a coat rack with
    a coat and a sheet of hooks."""
    frame = Image.new("RGBA", (150, 130), (0, 0, 0, 0))
    paint.frame(frame, (0, 0, 149, 129), 6, 12, wood=ATTIC["board"],
                inner=paint.vertical_gradient((150, 130), [(0.0, (120, 150, 170)), (0.6, (170, 160, 110)),
                                                           (1.0, (90, 110, 70))]))
    frame = frame.rotate(-4, Image.BICUBIC, expand=True)
    layer.alpha_composite(paint.shadow_of(frame, offset=(-6, 5), blur=5, opacity=0.5), (1150, 332))
    layer.alpha_composite(frame, (1150, 332))
    paint.soft_shape(layer, lambda d: d.rectangle((906, 250, 918, 770), fill=255), ATTIC["board_dark"], blur=0.6)
    for foot in ((912, 760, 860, 790), (912, 760, 964, 790)):
        paint.soft_shape(layer, lambda d, f=foot: d.line(f, fill=255, width=8), ATTIC["board_dark"], blur=0.6)
    coat = [(900, 330), (924, 330), (962, 400), (980, 610), (890, 620), (868, 530), (884, 400)]
    paint.soft_shape(layer, lambda d: d.polygon(coat, fill=255), ATTIC["coat"], blur=1)
    for x in (900, 930, 956):
        paint.soft_shape(layer, lambda d, x=x: d.line([(x, 370), (x + 6, 606)], fill=255, width=2),
                         (40, 44, 34), blur=1, opacity=0.7)


def attic_crates(layer, rng):
    """Two crates stacked, nailed from planks, and a trunk with a domed lid."""
    for box in ((340, 540, 592, 790), (372, 440, 562, 544)):
        x0, y0, x1, y1 = box
        paint.soft_shape(layer, lambda d, b=box: d.rectangle(b, fill=255), ATTIC["board"], blur=0.8)
        for y in range(y0 + 30, y1, 34):
            paint.soft_shape(layer, lambda d, y=y: d.line([(x0, y), (x1, y)], fill=255, width=2), ATTIC["board_dark"])
        paint.soft_shape(layer, lambda d, b=box: d.line([(b[0] + 8, b[3] - 8), (b[2] - 8, b[1] + 8)], fill=255,
                                                        width=10), ATTIC["board_dark"], blur=0.6)
        paint.soft_shape(layer, lambda d, b=box: d.rectangle(b, outline=255, width=8), ATTIC["beam"], blur=0.6)
    paint.soft_shape(layer, lambda d: d.rectangle((622, 600, 892, 790), fill=255), (110, 58, 40), blur=0.8)
    paint.soft_shape(layer, lambda d: d.chord((622, 548, 892, 652), 180, 360, fill=255), (132, 72, 48), blur=0.8)
    for x in (660, 854):
        paint.soft_shape(layer, lambda d, x=x: d.rectangle((x - 8, 560, x + 8, 790), fill=255), (70, 66, 62))
    paint.soft_shape(layer, lambda d: d.rectangle((744, 620, 770, 650), fill=255), paint.UI["gold_dark"])
    attic_glyph(layer, 0x1F3BB, 120, (600, 700), turn=-20)  # a violin against the crate


def attic_cloth_and_rug(layer, rng):
    """A dust sheet thrown over the upper crate and trailing to the floor,
    and a rug rolled up against the trunk."""
    hem = [(380 + 12 * k, 500 + 10 * math.sin(k * 1.3)) for k in range(16)]
    sheet = [(362, 454), (420, 420), (520, 410), (576, 428), (604, 470), (614, 560), (626, 700), (590, 712),
             (578, 600)] + hem[::-1]
    paint.soft_shape(layer, lambda d: d.polygon(sheet, fill=255), ATTIC["cloth"], blur=1.2)
    for fold, tone in (([(560, 436), (596, 540), (600, 650), (612, 706)], (150, 142, 124)),
                       ([(430, 430), (440, 500)], (150, 142, 124)), ([(500, 420), (506, 504)], (150, 142, 124)),
                       ([(586, 456), (606, 560), (606, 650)], (240, 234, 220)),
                       ([(466, 424), (470, 500)], (240, 234, 220))):
        paint.soft_shape(layer, lambda d, f=fold: d.line(f, fill=255, width=6), tone, blur=2.5)
    rug = [(870, 430), (912, 422), (948, 790), (898, 798)]
    paint.soft_shape(layer, lambda d: d.polygon(rug, fill=255), (140, 46, 44), blur=0.8)
    for t in (0.2, 0.45, 0.7):
        band = [(870 + 28 * t, 430 + 360 * t), (914 + 34 * t, 422 + 368 * t)]
        paint.soft_shape(layer, lambda d, b=band: d.line(b, fill=255, width=6), (210, 170, 90), blur=0.8)
    paint.soft_shape(layer, lambda d: d.ellipse((868, 414, 914, 440), fill=255), (96, 30, 30), blur=0.6)


def attic_wall_clutter(layer, rng):
    """What hangs on the wall and the roof: an old chart pinned up, a coil of
    rope and a saw on nails, a birdcage from a rafter."""
    chart = [(846, 186), (996, 176), (1002, 326), (852, 334)]
    paint.soft_shape(layer, lambda d: d.polygon(chart, fill=255), paint.UI["parchment_dark"], blur=0.8)
    for k in range(5):
        wave = [(860 + 12 * t, 220 + 22 * k + 5 * math.sin(t + k)) for t in range(12)]
        paint.soft_shape(layer, lambda d, w=wave: d.line(w, fill=255, width=2), (120, 96, 70), opacity=0.6)
    for pin in ((852, 192), (990, 184)):
        paint.soft_shape(layer, lambda d, p=pin: d.ellipse((p[0] - 4, p[1] - 4, p[0] + 4, p[1] + 4), fill=255),
                         (150, 40, 30))
    attic_glyph(layer, 0x1FAA2, 84, (388, 300))  # rope
    attic_glyph(layer, 0x1FA9A, 110, (1262, 232), turn=28)  # a saw
    paint.soft_shape(layer, lambda d: d.line([(1060, 80), (1060, 128)], fill=255, width=2), (40, 34, 30))
    for x in range(1030, 1092, 8):  # the birdcage's bars under its dome
        paint.soft_shape(layer, lambda d, x=x: d.line([(x, 150), (x, 220)], fill=255, width=2), (150, 120, 60))
    paint.soft_shape(layer, lambda d: d.chord((1026, 124, 1094, 176), 180, 360, outline=255, width=3),
                     (150, 120, 60))
    paint.soft_shape(layer, lambda d: d.rectangle((1024, 216, 1096, 226), fill=255), (150, 120, 60))


def attic_front_clutter(layer, rng):
    """Things on the floor at the front: a bucket, yarn, a box, papers, a
    pile of books."""
    for k, (width, tone) in enumerate(((120, (70, 60, 90)), (106, (120, 50, 40)), (112, (60, 80, 70)),
                                       (96, (140, 110, 60)))):
        top = 742 - 20 * k
        paint.soft_shape(layer, lambda d, w=width, t=top: d.rectangle((1176, t, 1176 + w, t + 20), fill=255), tone,
                         blur=0.6)
        paint.soft_shape(layer, lambda d, w=width, t=top: d.line((1180, t + 10, 1172 + w, t + 10), fill=255,
                                                                 width=2), (226, 214, 186), opacity=0.7)
    for x, y, turn in ((760, 770, 12), (1000, 790, -20), (230, 790, 30)):
        sheet = [(x, y), (x + 60, y - 10), (x + 66, y + 26), (x + 6, y + 36)]
        paint.soft_shape(layer, lambda d, s=sheet: d.polygon(s, fill=255), (220, 208, 178), blur=0.8)
    attic_glyph(layer, 0x1FAA3, 96, (160, 748))  # a bucket
    attic_glyph(layer, 0x1F9F6, 56, (842, 752))  # a ball of yarn
    attic_glyph(layer, 0x1F4E6, 104, (1060, 770))  # a box
    attic_glyph(layer, 0x1F9F8, 70, (268, 660), dim=0.8)  # a teddy on the lowest shelf


# The scene's painters by depth; the chest's take whether its drawer is open.
ATTIC_LAYERS = ((ATTIC_WALL, attic_roof_and_window), (ATTIC_WALL, attic_floor), (0.5, attic_lantern),
                (0.8, attic_wall_clutter),
                (ATTIC_FAR, attic_bookshelf), (1.3, attic_wall_things), (1.5, attic_chest), (ATTIC_MID, attic_crates),
                (2.5, attic_drawer_front_open), (2.6, attic_cloth_and_rug), (ATTIC_NEAR, attic_front_clutter))


def attic_light():
    """What the scene's light multiplies: the dormer's warm light falling to
    the floor, the corners and the roof in shadow."""
    size = (WORLD_W, WORLD_H)
    light = paint.flat(size, (184, 164, 144))
    paint.glow(light, (683, 420), (620, 520), (250, 236, 212), 0.9)
    paint.soft_shape(light, lambda d: d.polygon([(596, 330), (770, 330), (980, 820), (420, 820)], fill=255),
                     (255, 246, 222), blur=30, opacity=0.6)
    paint.glow(light, (470, 190), 160, (255, 226, 170), 0.5)  # the lantern
    paint.vignette(light, 0.42)
    return light.convert("RGB")


def attic_scene(drawer_open):
    """The lit scene and, by depth, the alpha of what each layer covers."""
    canvas = Image.new("RGBA", (WORLD_W, WORLD_H), (0, 0, 0, 255))
    covers = []
    for index, (depth, draw) in enumerate(ATTIC_LAYERS):
        # Each painter its own noise: the shut drawer changes nothing else.
        rng = random.Random(37 + index)
        layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
        if draw in (attic_chest, attic_drawer_front_open):
            draw(layer, rng, drawer_open)
        else:
            draw(layer, rng)
        canvas.alpha_composite(layer)
        covers.append((depth, layer.getchannel("A")))
    rng = random.Random(36)
    dust = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    for _ in range(60):  # motes in the window's light
        x, y = rng.uniform(480, 900), rng.uniform(340, 760)
        paint.soft_shape(dust, lambda d, x=x, y=y: d.ellipse((x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=255),
                         ATTIC["dust"], blur=0.6, opacity=rng.uniform(0.3, 0.8))
    canvas.alpha_composite(dust)
    return ImageChops.multiply(canvas.convert("RGB"), attic_light()), covers


def attic_item(name, covers, light):
    """The item's picture where it lies, cut by what is in front of it and
    lit by the scene, and its top left corner."""
    (cx, cy), reach, turn, depth, tint = ATTIC_ITEMS[name]
    glyph = painted(emoji(dict(ITEMS)[name], reach)).rotate(turn, Image.BICUBIC, expand=True)
    if tint:
        colour, share = tint
        alpha = glyph.getchannel("A")
        glyph = Image.blend(glyph.convert("RGB"), Image.new("RGB", glyph.size, colour), share).convert("RGBA")
        glyph.putalpha(alpha)
    body = Image.new("RGBA", (glyph.width + 16, glyph.height + 16), (0, 0, 0, 0))
    body.alpha_composite(paint.shadow_of(glyph, offset=(-4, 4), blur=3, opacity=0.45), (8, 8))
    body.alpha_composite(glyph, (8, 8))
    left, top = int(cx - body.width / 2), int(cy - body.height / 2)
    box = (left, top, left + body.width, top + body.height)
    lit = ImageChops.multiply(body.convert("RGB"), light.crop(box))
    cover = Image.new("L", body.size, 0)
    for layer_depth, alpha in covers:
        if layer_depth > depth:
            cover = ImageChops.lighter(cover, alpha.crop(box))
    shown = ImageChops.multiply(body.getchannel("A"), ImageChops.invert(cover))
    lit.putalpha(shown)
    trim = shown.point(lambda v: 255 if v > 8 else 0).getbbox()
    picture = lit.crop(trim)
    return picture, (left + trim[0], top + trim[1]), hint_point(picture)


def hint_point(picture):
    """The opaque pixel nearest the middle of the picture's opaque part."""
    alpha = picture.getchannel("A")
    points = [(x, y) for y in range(picture.height) for x in range(picture.width) if alpha.getpixel((x, y)) >= 250]
    mx = sum(x for x, _ in points) / float(len(points))
    my = sum(y for _, y in points) / float(len(points))
    return min(points, key=lambda p: (p[0] - mx) ** 2 + (p[1] - my) ** 2)


def matching_share(picture, at, scene):
    """The share of the picture's opaque sample points (a 16 x 10 grid) that
    look like the scene behind it: a found item must leave a change."""
    alpha, seen, same = picture.getchannel("A"), 0, 0
    for row in range(10):
        for column in range(16):
            x, y = int(picture.width * (column + 0.5) / 16), int(picture.height * (row + 0.5) / 10)
            if alpha.getpixel((x, y)) < 250:
                continue
            seen += 1
            mine, behind = picture.getpixel((x, y)), scene.getpixel((at[0] + x, at[1] + y))
            same += all(abs(a - b) <= 24 for a, b in zip(mine[:3], behind))
    return same / float(max(1, seen))


@functools.lru_cache(maxsize=None)
def attic_pictures():
    """The open-drawer scene, and each item's picture with its place and the
    point a player clicks, the closed drawer's with them."""
    scene, covers = attic_scene(True)
    light = attic_light()
    placed = {name: attic_item(name, covers, light) for name in ATTIC_ITEMS}
    closed, _ = attic_scene(False)
    span = ImageChops.difference(scene, closed).convert("L").point(lambda v: 255 if v > 2 else 0).getbbox()
    span = (span[0] - 2, span[1] - 2, span[2] + 2, span[3] + 2)
    knob = (ATTIC_DRAWER_KNOB[0] - span[0], ATTIC_DRAWER_KNOB[1] - span[1])
    placed["drawer"] = (closed.crop(span).convert("RGBA"), span[:2], knob)
    for name, (picture, at, _) in placed.items():
        share = matching_share(picture, at, scene)
        if share > ATTIC_LIT:
            sys.exit("attic_%s: %d%% of it looks like the scene behind it" % (name, 100 * share))
    return scene, placed


def check_attic_data(placed):
    """The attic's world and models place and size each picture as drawn."""
    import xml.etree.ElementTree as tree
    data = DEMO_DATA
    world = {e.get("script_id"): e for e in tree.parse(os.path.join(data, "maps", "attic.world")).iter("entity")}
    for name, (picture, at, hint_at) in placed.items():
        model = tree.parse(os.path.join(data, "models", "attic_%s.model" % name)).getroot()
        hint = model.find("node")
        expected = {"at": at, "size": picture.size, "hint": hint_at}
        found = {"at": (int(world["attic_" + name].get("x")), int(world["attic_" + name].get("y"))),
                 "size": (int(model.find("sprite").get("w")), int(model.find("sprite").get("h"))),
                 "hint": (int(hint.get("x")), int(hint.get("y")))}
        if found != expected:
            sys.exit("attic_%s: the data gives %s, the picture needs %s" % (name, found, expected))


def attic_guide_view():
    """The attic as a player first finds it: its items out, the drawer shut."""
    scene, placed = attic_pictures()
    view = scene.convert("RGBA")
    for name, (picture, at, _) in placed.items():
        if name not in ("candle", "letter"):
            view.alpha_composite(picture, at)
    return view


def write_pictures(data):
    scene, placed = attic_pictures()
    check_attic_data(placed)
    folder = os.path.join(data, "images", "worlds", "attic")
    write_jpeg(os.path.join(folder, "attic_background.jpg"), picture_bytes(scene))
    for name, (picture, _, _) in sorted(placed.items()):
        paint.save_png(picture, os.path.join(folder, "attic_%s.png" % name))
