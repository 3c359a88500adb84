"""The demo's intro cut-scene (cutscenes_demo/cutscene_00_*, gui/cutscene.gui):
a dawn shore for stage 1, a harbour at dusk for stage 2, the boat that
crosses both, and the dark frame around the stage with its skip button.

images/cutscenes/demo/cutscene_00_stage_01.jpg, cutscene_00_stage_02.jpg,
                          cutscene_00_boat.png  the intro cut-scene's stages:
                          the boat leaving the harbour at dawn for the fog and
                          coming back at dusk, the cottages' lamps lit
                          (1366 x 1024, flat sky at CUTSCENE_PROBES), and the
                          boat under sail (160 x 96)
images/cutscenes/demo/frame_top.png, frame_bottom.png, frame_side.png,
                          frame_corner.png  the dark frame around a stage and
                          its corner rings (gui/cutscene.gui)"""
import os
import random

import demo_paint as paint

from .output import picture_bytes, write_jpeg
from .probes import check_probes
from .world import WORLD_H, WORLD_W, cutout


CUTSCENE_FRAME = (18, 16, 20)
CUTSCENE_PROBES = {
    "cutscene_00_stage_01": ((200, 300), (236, 168, 112)),
    "cutscene_00_stage_02": ((200, 300), (70, 52, 96)),
}
# name: size of the frame's pieces (gui/cutscene.gui places them).
CUTSCENE_FRAME_PIECES = {
    "frame_top": (683, 40),
    "frame_bottom": (683, 130),
    "frame_side": (24, 684),
    "frame_corner": (48, 48),
}


def cutscene_stage(sky, sea, dusk):
    """A stage of the intro: the sea under a flat sky that warms towards the
    horizon, Emberhollow's harbour on the left (cottages, a pier; their
    lamps lit at dusk) and, at dawn, fog on the sea the boat sails into."""
    size, horizon = (WORLD_W, WORLD_H), 614
    glow = (255, 214, 150) if not dusk else (200, 110, 120)
    scene = paint.vertical_gradient(size, [(0.0, sky), (0.45, sky), (0.58, paint.mix(sky, glow, 0.5)),
                                           (0.6, sea), (1.0, paint.mix(sea, (0, 0, 0), 0.35))])
    paint.glow(scene, (1000, 520), 200, (255, 240, 200), 0.25)
    rng = random.Random(83 if dusk else 89)
    for _ in range(40):  # the swell catching the light
        x, y = rng.uniform(0, WORLD_W), horizon + 10 + rng.random() ** 1.5 * 380
        w = 10 + (y - horizon) * 0.2
        paint.soft_shape(scene, lambda d, x=x, y=y, w=w: d.arc((x - w, y - 4, x + w, y + 4), 200, 340, fill=255,
                                                                width=2), paint.mix(sea, glow, 0.5), blur=0.8,
                         opacity=0.6)
    land = paint.mix(sea, (0, 0, 0), 0.55)
    coast = [(0, 500), (170, 486), (320, 530), (470, horizon + 6), (0, horizon + 6)]
    paint.soft_shape(scene, lambda d: d.polygon(coast, fill=255), land, blur=1)
    for x, w, h in ((40, 70, 50), (130, 60, 44), (210, 80, 56), (310, 56, 40)):  # cottages along the harbour
        top = 560 - h
        paint.soft_shape(scene, lambda d, x=x, w=w, t=top: d.rectangle((x, t, x + w, 566), fill=255),
                         paint.mix(land, glow, 0.15), blur=0.6)
        paint.soft_shape(scene, lambda d, x=x, w=w, t=top: d.polygon([(x - 6, t), (x + w / 2, t - 26), (x + w + 6, t)],
                                                                     fill=255), land, blur=0.6)
        window = (x + w / 2 - 7, top + 14, x + w / 2 + 7, top + 28)
        paint.soft_shape(scene, lambda d, b=window: d.rectangle(b, fill=255), (255, 200, 110) if dusk else land)
        if dusk:
            paint.glow(scene, (x + w / 2, top + 21), 26, (255, 190, 100), 0.5)
    paint.soft_shape(scene, lambda d: d.polygon([(360, 600), (600, 628), (600, 638), (360, 612)], fill=255),
                     paint.mix(land, glow, 0.2), blur=0.6)  # the pier
    for x in range(380, 600, 44):
        paint.soft_shape(scene, lambda d, x=x: d.rectangle((x, 606 + (x - 360) * 0.11, x + 6, 660), fill=255), land)
    if dusk:
        paint.glow(scene, (596, 600), 40, (255, 200, 110), 0.8, 1.5)  # the lamp at the pier's end
        paint.soft_shape(scene, lambda d: d.ellipse((980, 470, 1020, 510), fill=255), (246, 236, 206), blur=1.5)
    else:
        for x, y, w in ((1000, 590, 260), (1240, 560, 200), (860, 630, 160)):  # fog over the sea
            paint.soft_shape(scene, lambda d, x=x, y=y, w=w: d.ellipse((x - w, y - 40, x + w, y + 40), fill=255),
                             (240, 232, 226), blur=24, opacity=0.65)
    return scene


def cutscene_boat(body, rng):
    """A fishing boat under sail: hull, mast, a main and a fore sail."""
    paint.soft_shape(body, lambda d: d.polygon([(4, 60), (156, 60), (132, 88), (28, 88)], fill=255),
                     paint.UI["wood_dark"])
    paint.soft_shape(body, lambda d: d.line([(8, 64), (152, 64)], fill=255, width=3), paint.UI["gold_dark"])
    paint.soft_shape(body, lambda d: d.line([(80, 4), (80, 60)], fill=255, width=3), paint.UI["wood_dark"])
    paint.soft_shape(body, lambda d: d.polygon([(83, 6), (83, 56), (132, 56)], fill=255), (236, 230, 214), blur=0.5)
    paint.soft_shape(body, lambda d: d.polygon([(77, 14), (77, 56), (36, 56)], fill=255), (214, 206, 190), blur=0.5)


def cutscene_corner(body, rng):
    paint.soft_shape(body, lambda d: d.ellipse((8, 8, 40, 40), outline=255, width=4), paint.MENU["gold"], blur=0.5)


def write_pictures(data):
    folder = os.path.join(data, "images", "cutscenes", "demo")
    stages = {"cutscene_00_stage_01": cutscene_stage((236, 168, 112), (60, 96, 140), dusk=False),
              "cutscene_00_stage_02": cutscene_stage((70, 52, 96), (24, 36, 70), dusk=True)}
    for name, picture in stages.items():
        check_probes(picture, [CUTSCENE_PROBES[name]], name)
        write_jpeg(os.path.join(folder, name + ".jpg"), picture_bytes(picture))
    paint.save_png(cutout((160, 96), cutscene_boat), os.path.join(folder, "cutscene_00_boat.png"))
    for name, size in CUTSCENE_FRAME_PIECES.items():
        if name == "frame_corner":
            paint.save_png(cutout(size, cutscene_corner), os.path.join(folder, name + ".png"))
        else:
            paint.save_opaque_png(paint.flat(size, CUTSCENE_FRAME), os.path.join(folder, name + ".png"))
