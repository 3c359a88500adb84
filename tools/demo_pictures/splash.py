"""The splash screen's pictures: full-screen with the 85 pixels the screens
reach above the window. SPLASH_PROBES lists the flat patches a test reads
back from the real window.

images/splash_1.png, splash_2.png  the splash screen's cards, each
                          1366 x 939 (the window and the 85 rows the screens
                          reach above it): first the studio's card, its
                          emblem and name over a night-blue ground ("Corvandel
                          presents"), then the title card, the game's title
                          over a dusk shore. Points in flat patches that a
                          test reads back from the window (picture x, y:
                          colour):
                          splash_1  (160, 200) ground (11, 18, 40),
                                    (625, 380) emblem (230, 217, 183),
                                    (1150, 740) ground (23, 39, 74);
                          splash_2  (160, 330) sky (72, 39, 76),
                                    (560, 640) sea (36, 91, 104),
                                    (480, 800) sand (148, 122, 85)
                          (SPLASH_PROBES; the generator checks them)"""
import math
import os
import random

from PIL import Image

import demo_paint as paint

from .emoji import emoji, painted
from .probes import check_probes

SPLASH_W, SPLASH_H = 1366, 939
SPLASH_TOP = 85  # the rows above the window
SPLASH_PROBES = (
    (((160, 200), (11, 18, 40)), ((625, 380), (230, 217, 183)), ((1150, 740), (23, 39, 74))),
    (((160, 330), (72, 39, 76)), ((560, 640), (36, 91, 104)), ((480, 800), (148, 122, 85))),
)


def shore_card(titled=True):
    """The title card: the game's painted title over a dusk shore; the shore
    alone when not titled."""
    size = (SPLASH_W, SPLASH_H)
    horizon, shore = 600, 742
    shade = paint.SHORE
    card = paint.vertical_gradient(size, [(0.0, shade["sky_top"]), (0.35, shade["sky_mid"]),
                                          (horizon / float(SPLASH_H), shade["sky_low"]), (1.0, shade["sky_low"])])
    rng = random.Random(51)
    for _ in range(90):  # stars in the dark top of the sky, clear of the title
        x, y = rng.randrange(SPLASH_W), rng.randrange(90, 300) - rng.randrange(0, 80)
        if abs(x - 683) > 480 or y < 150:
            r = rng.choice((1.0, 1.2, 1.6, 2.2))
            paint.soft_shape(card, lambda d, x=x, y=y, r=r: d.ellipse((x - r, y - r, x + r, y + r), fill=255),
                             (255, 244, 220), blur=0.6, opacity=rng.uniform(0.4, 0.9))
    paint.glow(card, (960, horizon), 520, shade["sky_low"], 0.7)
    paint.glow(card, (960, horizon), 200, shade["sun"], 0.55)
    paint.soft_shape(card, lambda d: d.ellipse((900, horizon - 60, 1020, horizon + 60), fill=255), shade["sun"], blur=3)
    paint.glow(card, (960, horizon - 20), 60, (255, 250, 230), 0.8, 2.0)
    # Long clouds lit from below.
    for (x, y, w, h) in ((800, 420, 320, 14), (1120, 470, 240, 10), (600, 505, 220, 9), (1220, 360, 200, 12)):
        paint.soft_shape(card, lambda d, x=x, y=y, w=w, h=h: d.ellipse((x - w, y - h, x + w, y + h), fill=255),
                         shade["cloud"], blur=7, opacity=0.85)
        paint.soft_shape(card, lambda d, x=x, y=y, w=w, h=h: d.ellipse((x - w + 30, y + h - 6, x + w - 30, y + h),
                                                                        fill=255), (255, 190, 150), blur=3, opacity=0.6)
    # A headland with a lighthouse on the left, its lamp lit.
    paint.soft_shape(card, lambda d: d.polygon([(0, 520), (90, 500), (230, 548), (330, 590), (420, horizon + 2),
                                                (0, horizon + 2)], fill=255), shade["headland"], blur=1)
    paint.soft_shape(card, lambda d: d.polygon([(150, 512), (166, 512), (170, 430), (146, 430)], fill=255),
                     (214, 200, 190), blur=0.7)
    for top in (446, 478):
        paint.soft_shape(card, lambda d, top=top: d.rectangle((145, top, 171, top + 12), fill=255), (150, 58, 60),
                         blur=0.5)
    paint.soft_shape(card, lambda d: d.polygon([(158, 420), (520, 380), (520, 440)], fill=255), shade["sun"],
                     blur=10, opacity=0.25)
    paint.glow(card, (158, 418), 34, shade["sun"], 0.9, 2.0)
    paint.soft_shape(card, lambda d: d.polygon([(143, 412), (173, 412), (158, 394)], fill=255), shade["headland"])
    paint.soft_shape(card, lambda d: d.rectangle((143, 426, 173, 432), fill=255), shade["headland"])
    # The sea with a haze along the horizon, and the sun's path on it.
    sea = paint.vertical_gradient(size, [(0.0, shade["sea_far"]), (horizon / float(SPLASH_H), shade["sea_far"]),
                                         (1.0, shade["sea_near"])])
    paint.fill(card, paint.shape_mask(size, lambda d: d.rectangle((0, horizon, SPLASH_W, SPLASH_H), fill=255)), sea)
    paint.soft_shape(card, lambda d: d.rectangle((0, horizon - 2, SPLASH_W, horizon + 3), fill=255),
                     shade["sky_low"], blur=3, opacity=0.7)
    for _ in range(90):
        y = horizon + 5 + rng.random() ** 1.5 * (shore - horizon - 10)
        x = 960 + rng.gauss(0, 30 + (y - horizon) * 0.6)
        w = 8 + (y - horizon) * 0.35 * rng.random()
        paint.soft_shape(card, lambda d, x=x, y=y, w=w: d.ellipse((x - w, y - 1.5, x + w, y + 1.5), fill=255),
                         shade["sun"], blur=1, opacity=0.75)
    for _ in range(26):  # a few crests away from the path of light
        y = horizon + 12 + rng.random() * (shore - horizon - 30)
        x = rng.choice((rng.uniform(700, 1300), rng.uniform(20, 420)))
        w = 20 + (y - horizon) * 0.4
        paint.soft_shape(card, lambda d, x=x, y=y, w=w: d.arc((x - w, y - 4, x + w, y + 4), 200, 340, fill=255,
                                                                width=2), (120, 190, 196), blur=1, opacity=0.5)
    # The beach: wet sand, a line of foam, dry sand with its grain.
    beach = [(0, 770), (300, 752), (700, 744), (1000, 756), (1366, 742), (1366, 939), (0, 939)]
    paint.soft_shape(card, lambda d: d.polygon([(x, y - 18) for x, y in beach[:5]] + beach[5:], fill=255),
                     shade["sand_wet"], blur=3)
    paint.soft_shape(card, lambda d: d.line([(x, y - 14) for x, y in beach[:5]], fill=255, width=5, joint="curve"),
                     shade["foam"], blur=2, opacity=0.85)
    sand = paint.textured(size, shade["sand_dark"], shade["sand"], seed=1, cell=48, octaves=2, contrast=0.35)
    paint.glow(sand, (960, 760), (600, 160), (255, 200, 150), 0.35)
    paint.fill(card, paint.shape_mask(size, lambda d: d.polygon(beach, fill=255), blur=2), sand)
    # Rocks lit from the sun, with their shadows on the sand.
    for x, y, w, h in ((260, 830, 90, 46), (360, 846, 44, 24), (1010, 900, 70, 34)):
        outline = lambda d, x=x, y=y, w=w, h=h: d.ellipse((x - w, y - h, x + w, y + h // 3), fill=255)
        rock = Image.new("RGBA", size, (0, 0, 0, 0))
        paint.soft_shape(rock, outline, shade["rock"])
        paint.glow(rock, (x + w // 3, y - h // 2), (w // 1.5, h // 1.2), (196, 140, 130), 0.8)
        rock.putalpha(paint.shape_mask(size, outline, blur=1))
        paint.with_shadow(card, rock, offset=(-22, 6), blur=8, opacity=0.45)
    for code, reach, x, y in ((0x1F41A, 64, 640, 850), (0x1F980, 80, 840, 800)):  # a shell and a crab
        thing = Image.new("RGBA", size, (0, 0, 0, 0))
        thing.alpha_composite(painted(emoji(code, reach)), (x, y))
        paint.with_shadow(card, thing, offset=(-10, 6), blur=4, opacity=0.4)
    if titled:
        paint.gold_text(card, (683, 250), "Emberhollow", 136, width=5)
        paint.outlined_text(card, (683, 372), "~ Wistmere ~", 54, paint.UI["parchment"], paint.UI["wood_dark"],
                            width=3)
    paint.vignette(card, 0.42)
    return card


def studio_card():
    """The studio's card: its emblem, a feather in a gold ring, and its name
    over a night-blue ground with a swell of light waves at the bottom."""
    size = (SPLASH_W, SPLASH_H)
    shade = paint.MENU
    card = paint.vertical_gradient(size, [(0.0, shade["deep"]), (0.7, shade["blue"]), (1.0, shade["light"])])
    paint.glow(card, (683, 470), 560, shade["light"], 0.4)
    for row, (y, colour) in enumerate(((800, shade["blue"]), (840, shade["deep"]), (885, shade["blue"]))):
        wave = [(x, y + 10 * math.sin(x / 90.0 + row * 1.7)) for x in range(0, SPLASH_W + 20, 20)]
        paint.soft_shape(card, lambda d, wave=wave: d.polygon(wave + [(SPLASH_W, SPLASH_H), (0, SPLASH_H)], fill=255),
                         colour, blur=4, opacity=0.55)
    emblem = Image.new("RGBA", size, (0, 0, 0, 0))
    centre, radius = (683, 330), 130
    ring = lambda r: (lambda d: d.ellipse((centre[0] - r, centre[1] - r, centre[0] + r, centre[1] + r), fill=255))
    paint.soft_shape(emblem, ring(radius), paint.UI["wood_dark"], blur=0.8)
    paint.soft_shape(emblem, ring(radius - 4), paint.UI["gold"], blur=0.8)
    paint.soft_shape(emblem, ring(radius - 14), paint.UI["gold_dark"], blur=0.8)
    paint.soft_shape(emblem, ring(radius - 18), paint.UI["parchment"], blur=0.8)
    paint.glow(emblem, (centre[0] - 40, centre[1] - 50), 140, (255, 250, 236), 0.5)
    feather = painted(emoji(0x1FAB6, 170))
    emblem.alpha_composite(paint.shadow_of(feather, offset=(6, 8), blur=5, opacity=0.45),
                           (centre[0] - feather.width // 2 + 10, centre[1] - feather.height // 2))
    emblem.alpha_composite(feather, (centre[0] - feather.width // 2 + 10, centre[1] - feather.height // 2))
    paint.with_shadow(card, emblem, offset=(6, 10), blur=10, opacity=0.6)
    paint.gold_text(card, (683, 575), "Corvandel", 120, width=5)
    paint.soft_shape(card, lambda d: d.line((433, 660, 933, 660), fill=255, width=3), paint.UI["gold"], blur=0.6)
    for x in (423, 943, 683):
        paint.soft_shape(card, lambda d, x=x: d.polygon([(x - 9, 660), (x, 651), (x + 9, 660), (x, 669)], fill=255),
                         paint.UI["gold"], blur=0.6)
    paint.outlined_text(card, (683, 712), "presents", 40, paint.UI["parchment"], shade["deep"], width=2)
    paint.vignette(card, 0.45)
    return card


def write_pictures(data, shore):
    """images/splash_1.png and images/splash_2.png for splash_widescreens.xml:
    the studio presents, then the game's title."""
    for number, (card, probes) in enumerate(zip((studio_card(), shore), SPLASH_PROBES), 1):
        check_probes(card, probes, "splash_%d" % number)
        paint.save_png(card.convert("RGB"), os.path.join(data, "images", "splash_%d.png" % number))
