"""The HUD (gui/gui.gui): the panels' grounds, the wooden buttons, the hint
light and the bars that fill; the slide-in notices (gui/slippers.gui) and
the ability's phases over its HUD buttons: a parchment card in four looks,
the trophy's picture, and three strips of eight frames. SLIPPER_PROBE is the
flat patch the slipper read-back test finds in the card's normal look.

images/hud/*.png           the HUD of gui/gui.gui: the grounds of the side
                          panels (180 x 176), of the centre bar's sub-panels
                          (1006 x 116) and of the skip bar (1006 x 62), a
                          wooden frame round a flat dark inside (58, 40, 28)
                          (HUD_FILL) that a test reads back from the window;
                          the wooden buttons in their four looks, one below
                          the other (button 140 x 52, small 56 x 56, wide
                          110 x 56); the hint light, and the needle and skip
                          bars that fill from the left
images/hud/slipper.png    the slide-in notice's card (gui/slippers.gui), 336 x
                          106 in four looks one below the other: parchment in
                          a wooden frame, flat at SLIPPER_PROBE (168, 53):
                          (246, 232, 196) in the normal look, which a test
                          reads back from the window
images/hud/slipper_trophy.png  the trophy notices' picture, 96 x 96
images/hud/ability_charge.png, ability_activate.png, ability_use.png  the
                          ability's phases over its buttons, eight frames of
                          110 x 56, four to a row: the charge filling, the
                          activation glowing, the use ringing out"""
import math
import os
import sys

from PIL import Image

import demo_paint as paint

from .dialogs import dialog_button
from .items import item_layers

HUD_FILL = (58, 40, 28)


def hud_ground(size):
    ground = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.frame(ground, (0, 0, size[0] - 1, size[1] - 1), 10, 8, inner=HUD_FILL)
    return ground


def hud_light():
    """A gold lamp lit from its middle."""
    light = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    paint.soft_shape(light, lambda d: d.ellipse((1, 1, 30, 30), fill=255), paint.UI["gold_dark"], blur=0.8)
    paint.soft_shape(light, lambda d: d.ellipse((5, 5, 26, 26), fill=255), (255, 236, 170), blur=1.5)
    return light


def hud_bar(size, colour):
    bar = paint.flat(size, colour)
    paint.soft_shape(bar, lambda d: d.rectangle((0, 0, size[0] - 1, size[1] - 1), outline=255, width=1),
                     paint.UI["wood_dark"])
    return bar


SLIPPER_SIZE = (336, 106)
SLIPPER_FILLS = (paint.UI["parchment"], (252, 244, 218), paint.UI["parchment_dark"], (206, 200, 190))
SLIPPER_PROBE = ((168, 53), paint.UI["parchment"])
ABILITY_FRAME = (110, 56)


def slipper_card():
    width, height = SLIPPER_SIZE
    looks = Image.new("RGBA", (width, height * 4), (0, 0, 0, 0))
    for look, fill in enumerate(SLIPPER_FILLS):
        card = Image.new("RGBA", SLIPPER_SIZE, (0, 0, 0, 0))
        paint.frame(card, (0, 0, width - 1, height - 1), 14, 8, inner=fill)
        looks.alpha_composite(card, (0, look * height))
    if looks.getpixel(SLIPPER_PROBE[0])[:3] != SLIPPER_PROBE[1]:
        sys.exit("slipper: the probe is not flat")
    return looks


def ability_strip(frame_layer):
    """Eight frames of the ability's button size, four to a row."""
    width, height = ABILITY_FRAME
    strip = Image.new("RGBA", (width * 4, height * 2), (0, 0, 0, 0))
    for frame in range(8):
        layer = Image.new("RGBA", ABILITY_FRAME, (0, 0, 0, 0))
        frame_layer(layer, frame)
        strip.alpha_composite(layer, ((frame % 4) * width, (frame // 4) * height))
    return strip


def ability_charge(layer, frame):
    """Gold light filling the button from the left."""
    right = max(2, round(ABILITY_FRAME[0] * (frame + 1) / 8.0) - 1)
    paint.soft_shape(layer, lambda d: d.rounded_rectangle((0, 0, right, ABILITY_FRAME[1] - 1), 8, fill=255),
                     paint.UI["gold"], opacity=0.55)


def ability_activate(layer, frame):
    """A glow that swells and ebbs."""
    strength = 0.35 + 0.3 * math.sin(frame * math.pi / 4.0)
    paint.glow(layer, (55, 28), 52, (255, 236, 170), strength)


def ability_use(layer, frame):
    """A ring that widens and fades."""
    radius = 8 + frame * 6
    paint.soft_shape(layer, lambda d: d.ellipse((55 - radius, 28 - radius, 55 + radius, 28 + radius),
                                                outline=255, width=4), paint.UI["gold"], blur=0.8,
                     opacity=1.0 - frame / 9.0)


def write_pictures(data):
    hud = os.path.join(data, "images", "hud")
    centre = hud_ground((1006, 116))
    if centre.getpixel((503, 62))[:3] != HUD_FILL:
        sys.exit("hud centre: the inside is not flat")
    paint.save_png(centre, os.path.join(hud, "centre.png"))
    paint.save_png(hud_ground((180, 176)), os.path.join(hud, "side.png"))
    paint.save_png(hud_ground((1006, 62)), os.path.join(hud, "skip.png"))
    for name, size in (("button", (140, 52)), ("small_button", (56, 56)), ("wide_button", (110, 56))):
        paint.save_png(dialog_button(size), os.path.join(hud, name + ".png"))
    paint.save_png(hud_light(), os.path.join(hud, "light.png"))
    paint.save_png(hud_bar((100, 10), paint.UI["gold"]), os.path.join(hud, "needle.png"))
    paint.save_png(hud_bar((560, 20), paint.UI["gold_dark"]), os.path.join(hud, "skip_indicator.png"))
    paint.save_png(hud_bar((560, 20), paint.UI["gold"]), os.path.join(hud, "skip_indicator_full.png"))
    paint.save_png(slipper_card(), os.path.join(hud, "slipper.png"))
    trophy, _ = item_layers(0x1F3C6)
    paint.save_png(trophy, os.path.join(hud, "slipper_trophy.png"))
    for name, draw in (("ability_charge", ability_charge), ("ability_activate", ability_activate),
                       ("ability_use", ability_use)):
        paint.save_png(ability_strip(draw), os.path.join(hud, name + ".png"))
