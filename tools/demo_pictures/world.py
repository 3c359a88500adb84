"""What the worlds' pictures share. Backgrounds are JPEG scenes of the whole
world; everything placed on them is a PNG cut-out drawn in the same palette,
with its own soft shadow. Each object's cut-out is also its selection map:
its alpha is where it is hit.

images/worlds/common/lightning_flash.png  the flash of a lightning, drawn
                          additively over a background"""
import os
import random

from PIL import Image

import demo_paint as paint

WORLD_W, WORLD_H = 1366, 1024
# The committed data, whose worlds and models the checks compare with what
# the pictures need.
DEMO_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo", "data")


def cutout(size, draw, seed=0):
    """A transparent picture with the drawing and a soft shadow under it."""
    body = Image.new("RGBA", size, (0, 0, 0, 0))
    draw(body, random.Random(seed))
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.with_shadow(canvas, body, offset=(3, 5), blur=4, opacity=0.45)
    return canvas


# The flash of a lightning, drawn additively over a background: pale blue,
# strongest at the top where the sky would be.
def lightning_flash():
    return paint.vertical_gradient((1366, 1024), [(0.0, (190, 205, 255)), (0.6, (120, 130, 170)),
                                                  (1.0, (60, 64, 90))])


def write_cutouts(data, cutouts):
    """Writes the cut-outs {path below images/worlds/: (size, drawing)}, each
    drawing's noise seeded by its path's length."""
    folder = os.path.join(data, "images", "worlds")
    for name, (size, draw) in sorted(cutouts.items()):
        paint.save_png(cutout(size, draw, seed=len(name)), os.path.join(folder, name))


def write_pictures(data):
    paint.save_png(lightning_flash(), os.path.join(data, "images", "worlds", "common", "lightning_flash.png"))
