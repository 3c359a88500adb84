"""The ability (maps/ability_transformations.xml,
models/ability_world_*.model): the music sheet it raises over the cellar
with the three signs of the glyph wall written on it.

images/worlds/ability/ability_sheet.png, cellar_ability_sign1..3.png  the
                          ability's music sheet (a parchment with a staff,
                          460 x 260) and the three signs of the cellar's glyph
                          wall written on it (72 x 72)"""
import math

import demo_paint as paint

from .world import write_cutouts


def ability_sheet(body, rng):
    """A parchment with a five-line staff, rolled at both ends."""
    parchment, dark, ink = paint.UI["parchment"], paint.UI["parchment_dark"], paint.UI["ink"]
    paint.soft_shape(body, lambda d: d.rounded_rectangle((20, 14, 440, 246), 12, fill=255), parchment, blur=0.8)
    for x in (20, 440):
        paint.soft_shape(body, lambda d, x=x: d.rounded_rectangle((x - 14, 4, x + 14, 256), 12, fill=255), dark,
                         blur=0.8)
    for k in range(5):
        y = 80 + 22 * k
        paint.soft_shape(body, lambda d, y=y: d.line([(50, y), (410, y)], fill=255, width=2), ink, blur=0.4,
                         opacity=0.8)


def glyph(kind):
    """One of the glyph wall's signs in gold with a dark edge."""
    def draw(body, rng):
        gold, edge = paint.UI["gold"], paint.UI["wood_dark"]
        for colour, width in ((edge, 9), (gold, 5)):
            if kind == 1:  # a spiral
                points = [(36 + (3 + 1.2 * t) * math.cos(t * 0.55), 36 + (3 + 1.2 * t) * math.sin(t * 0.55))
                          for t in range(0, 24)]
                paint.soft_shape(body, lambda d, p=points, w=width: d.line(p, fill=255, width=w), colour, blur=0.5)
            elif kind == 2:  # an eye in a triangle
                triangle = [(36, 6), (66, 62), (6, 62), (36, 6)]
                paint.soft_shape(body, lambda d, w=width: d.line(triangle, fill=255, width=w), colour, blur=0.5)
                paint.soft_shape(body, lambda d, w=width: d.ellipse((26, 34, 46, 50), outline=255, width=w - 2),
                                 colour, blur=0.5)
            else:  # three waves
                for y in (18, 36, 54):
                    wave = [(6 + 4 * t, y + 6 * math.sin(t * 0.9)) for t in range(16)]
                    paint.soft_shape(body, lambda d, p=wave, w=width: d.line(p, fill=255, width=w), colour, blur=0.5)
    return draw


ABILITY_CUTOUTS = {  # picture: size, drawing
    "ability/ability_sheet.png": ((460, 260), ability_sheet),
    "ability/cellar_ability_sign1.png": ((72, 72), glyph(1)),
    "ability/cellar_ability_sign2.png": ((72, 72), glyph(2)),
    "ability/cellar_ability_sign3.png": ((72, 72), glyph(3)),
}


def write_pictures(data):
    write_cutouts(data, ABILITY_CUTOUTS)
