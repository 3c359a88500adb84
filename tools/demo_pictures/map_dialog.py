"""The map dialog (gui/map.gui, gui/map_ce.gui): a chart of the bay with
the shore, the cellar and the lighthouse, the markers of a location, the
travel buttons (made from the locations' backgrounds as written before) and
the legend.

images/map/map_background_p1.png, map_background_p2.png  the map dialog's
                          chart of the bay (gui/map.gui), its left and right
                          halves, 683 x 854 each: the shore on its beach, the
                          cellar drawn under the shore's land (MAP_PLACES,
                          where the layout puts the markers), each location's
                          name on a plate under its seal
images/map/map_ce_background_p1.png, map_ce_background_p2.png  the same chart
                          for the bonus chapter (gui/map_ce.gui), with the
                          name plate of its one location, the lighthouse on
                          the headland (MAP_CE_PLACES), and no cellar: the
                          chapter has none
images/map/map_visited.png, map_objectives.png, map_locked.png  a location's
                          markers, 56 x 56: a green seal with a tick, whose
                          centre (28, 28) is flat (62, 150, 84) (MAP_VISITED)
                          for a pixel test, a gold disc with a "!", a grey
                          disc with a padlock
images/map/map_you_are_here.png  the red pin over the player's location, 48 x 72
images/map/map_visited_border.png, map_select.png  the gold ring round a
                          location that can be travelled to, 140 x 140, and its
                          select button's four looks one below the other
images/map/map_screen_<location>.png  the travel buttons, one a location:
                          a framed view of the location, 360 x 230, in four
                          looks one below the other
images/map/map_legend.png, map_close_button.png  the legend of the markers
                          (300 x 210) and the close button (48 x 48, four looks)
images/map/map_ce_legend.png  the bonus chapter's legend, 300 x 122: only the
                          pin and the visited seal, as its one location is
                          never locked and holds nothing to do"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageEnhance

import demo_paint as paint

from .dialogs import close_button


MAP_VISITED = (62, 150, 84)
MAP_SEA = (150, 178, 170)
# Where the locations lie on the chart (the layouts place the markers there),
# the story's and the bonus chapter's.
MAP_PLACES = {"shore": (430, 560), "cellar": (640, 720)}
MAP_CE_PLACES = {"lighthouse": (1218, 330)}
MAP_NAMES = {"shore": "The Shore", "cellar": "The Cellar", "lighthouse": "The Lighthouse"}


def map_chart(places):
    """The bay drawn in ink on parchment: the sea and its coast, the shore's
    beach with the boathouse, a lighthouse on the headland, a compass, the
    title and the name of each of `places` under its seal; with the cellar
    among them, the cellar in dashed lines below the shore's land with the
    path down to it."""
    size = (1366, 854)
    chart = paint.textured(size, paint.UI["parchment_dark"], paint.UI["parchment"], seed=61, cell=64, octaves=2,
                           contrast=0.5).convert("RGBA")
    coast = [(0, 380), (180, 430), (330, 500), (470, 522), (640, 500), (820, 440), (1000, 400), (1180, 360),
             (1366, 320)]
    paint.soft_shape(chart, lambda d: d.polygon([(0, 0), (1366, 0)] + coast[::-1], fill=255), MAP_SEA, blur=2,
                     opacity=0.8)
    beach = coast + [(x, y + 46) for x, y in coast[::-1]]
    paint.soft_shape(chart, lambda d: d.polygon(beach, fill=255), (226, 200, 140), blur=6, opacity=0.6)
    paint.soft_shape(chart, lambda d: d.line(coast, fill=255, width=4, joint="curve"), paint.UI["ink"], blur=0.6)
    for step in range(1, 4):
        shifted = [(x, y - 18 * step) for x, y in coast]
        paint.soft_shape(chart, lambda d, line=shifted: d.line(line, fill=255, width=1), paint.UI["ink"], blur=0.4,
                         opacity=0.35)
    rng = random.Random(61)
    for _ in range(26):  # trees inland
        x, y = rng.uniform(720, 1340), rng.uniform(520, 800)
        if x > 940 and y > 560:
            continue
        paint.soft_shape(chart, lambda d, x=x, y=y: d.polygon([(x - 9, y + 8), (x, y - 14), (x + 9, y + 8)],
                                                              outline=255, width=2), paint.UI["ink"], blur=0.4,
                         opacity=0.6)
    map_lighthouse_and_boathouse(chart)
    if "cellar" in places:
        map_cellar(chart)
    compass = (1180, 140)
    for angle in range(0, 360, 45):
        reach = 70 if angle % 90 == 0 else 40
        tip = (compass[0] + reach * math.sin(math.radians(angle)), compass[1] - reach * math.cos(math.radians(angle)))
        paint.soft_shape(chart, lambda d, tip=tip: d.line((compass, tip), fill=255, width=3), paint.UI["ink"],
                         blur=0.5)
    paint.gold_text(chart, (420, 70), "The Bay of Emberhollow", 44)
    for name, (x, y) in places.items():
        map_name_plate(chart, (x, y + 90), MAP_NAMES[name])
    paint.vignette(chart, 0.35, paint.UI["wood_dark"])
    return chart


def map_lighthouse_and_boathouse(chart):
    """Little ink drawings: the boathouse on the shore's beach, a lighthouse
    on the headland."""
    ink = paint.UI["ink"]
    paint.soft_shape(chart, lambda d: d.rectangle((500, 500, 540, 530), outline=255, width=2), ink, blur=0.4)
    paint.soft_shape(chart, lambda d: d.line([(494, 502), (520, 484), (546, 502)], fill=255, width=2), ink, blur=0.4)
    paint.soft_shape(chart, lambda d: d.polygon([(1210, 350), (1226, 350), (1222, 290), (1214, 290)], outline=255,
                                                width=2), ink, blur=0.4)
    paint.soft_shape(chart, lambda d: d.polygon([(1226, 296), (1290, 276), (1290, 316)], fill=255), paint.UI["gold"],
                     blur=2, opacity=0.6)


def map_cellar(chart):
    """The cellar under the shore's land: a vault in dashed ink, steps down
    to it and a dotted path from the shore."""
    ink = paint.UI["ink"]
    (sx, sy), (cx, cy) = MAP_PLACES["shore"], MAP_PLACES["cellar"]
    for k in range(0, 20, 2):  # the dotted path
        t0, t1 = k / 20.0, (k + 1) / 20.0
        line = (sx + (cx - sx) * t0, sy + (cy - sy) * t0, sx + (cx - sx) * t1, sy + (cy - sy) * t1)
        paint.soft_shape(chart, lambda d, l=line: d.line(l, fill=255, width=3), ink, blur=0.4, opacity=0.7)
    for angle in range(180, 360, 12):  # the vault's dashed arch
        paint.soft_shape(chart, lambda d, a=angle: d.arc((cx - 60, cy - 50, cx + 60, cy + 70), a, a + 7, fill=255,
                                                         width=3), ink, blur=0.4)
    for x in range(cx - 60, cx + 60, 14):
        paint.soft_shape(chart, lambda d, x=x: d.line((x, cy + 10, x + 7, cy + 10), fill=255, width=3), ink,
                         blur=0.4)
    paint.soft_shape(chart, lambda d: d.rectangle((cx - 60, cy - 50, cx + 60, cy + 70), fill=255),
                     paint.UI["wood_dark"], blur=12, opacity=0.18)


def map_name_plate(chart, centre, name):
    """A location's name in ink on a small parchment plate with a wooden edge."""
    face = paint.font(22, bold=True)
    width = ImageDraw.Draw(chart).textlength(name, font=face) + 36
    x, y = centre
    box = (x - width / 2, y - 17, x + width / 2, y + 17)
    paint.frame(chart, tuple(int(v) for v in box), 8, 3, wood=paint.UI["wood"], inner=paint.UI["parchment"])
    ImageDraw.Draw(chart).text((x, y + 1), name, font=face, fill=paint.rgba(paint.UI["ink"]), anchor="mm")


def map_marker(draw_sign, colour):
    marker = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
    paint.soft_shape(marker, lambda d: d.ellipse((1, 1, 54, 54), fill=255), paint.UI["wood_dark"], blur=0.6)
    paint.soft_shape(marker, lambda d: d.ellipse((4, 4, 51, 51), fill=255), colour)
    draw_sign(marker)
    return marker


def map_visited():
    """A green seal with a tick below its middle: the centre stays flat."""
    def tick(marker):
        paint.soft_shape(marker, lambda d: d.line([(17, 36), (24, 43), (39, 32)], fill=255, width=4),
                         paint.UI["parchment"], blur=0.4)
    return map_marker(tick, MAP_VISITED)


def map_objectives():
    def sign(marker):
        paint.soft_shape(marker, lambda d: d.rounded_rectangle((24, 10, 32, 34), 3, fill=255), paint.UI["wood_dark"])
        paint.soft_shape(marker, lambda d: d.ellipse((23, 38, 33, 48), fill=255), paint.UI["wood_dark"])
    return map_marker(sign, paint.UI["gold"])


def map_locked():
    def padlock(marker):
        paint.soft_shape(marker, lambda d: d.arc((18, 10, 38, 34), 180, 360, fill=255, width=4), (40, 40, 44))
        paint.soft_shape(marker, lambda d: d.rounded_rectangle((14, 22, 42, 44), 4, fill=255), (40, 40, 44))
    return map_marker(padlock, (150, 148, 150))


def map_you_are_here():
    pin = Image.new("RGBA", (48, 72), (0, 0, 0, 0))
    paint.soft_shape(pin, lambda d: d.polygon([(8, 30), (40, 30), (24, 71)], fill=255), (150, 30, 30), blur=0.5)
    paint.soft_shape(pin, lambda d: d.ellipse((2, 2, 45, 45), fill=255), (150, 30, 30), blur=0.5)
    paint.soft_shape(pin, lambda d: d.ellipse((6, 6, 41, 41), fill=255), (220, 60, 50))
    paint.soft_shape(pin, lambda d: d.ellipse((16, 14, 28, 26), fill=255), (255, 220, 200), blur=1)
    return pin


def map_ring(colour, width, opacity=1.0):
    ring = Image.new("RGBA", (140, 140), (0, 0, 0, 0))
    paint.soft_shape(ring, lambda d: d.ellipse((4, 4, 135, 135), outline=255, width=width), colour, blur=1,
                     opacity=opacity)
    return ring


def map_select():
    """Unmarked at rest; lit while the mouse is over it or it is pressed."""
    looks = Image.new("RGBA", (140, 140 * 4), (0, 0, 0, 0))
    looks.alpha_composite(map_ring(paint.UI["gold"], 8, 0.7), (0, 140))
    looks.alpha_composite(map_ring(paint.UI["gold_dark"], 8), (0, 280))
    return looks


def map_screen(view):
    """A framed view of a location in four looks: normal, over, pressed and
    disabled."""
    looks = Image.new("RGBA", (360, 230 * 4), (0, 0, 0, 0))
    inside = view.convert("RGB").resize((332, 202), Image.LANCZOS)
    for look, (wood, light) in enumerate(((paint.UI["wood"], 1.0), (paint.UI["wood_light"], 1.15),
                                          (paint.UI["wood_dark"], 0.85), (paint.UI["wood_dark"], 0.5))):
        face = Image.new("RGBA", (360, 230), (0, 0, 0, 0))
        paint.frame(face, (0, 0, 359, 229), 12, 14, wood=wood)
        shown = ImageEnhance.Brightness(inside).enhance(light)
        if look == 3:
            shown = ImageEnhance.Color(shown).enhance(0.2)
        face.paste(shown, (14, 14))
        looks.alpha_composite(face, (0, look * 230))
    return looks


def map_legend(rows=4):
    """The first `rows` markers with their meanings, 44 pixels a row."""
    height = 34 + 44 * rows
    legend = Image.new("RGBA", (300, height), (0, 0, 0, 0))
    paint.frame(legend, (0, 0, 299, height - 1), 12, 10, inner=paint.UI["parchment"])
    keys = [(map_you_are_here().resize((24, 36), Image.LANCZOS), "You are here"),
            (map_visited().resize((32, 32), Image.LANCZOS), "Visited"),
            (map_objectives().resize((32, 32), Image.LANCZOS), "Something to do"),
            (map_locked().resize((32, 32), Image.LANCZOS), "Locked")]
    for i, (icon, label) in enumerate(keys[:rows]):
        y = 22 + i * 44
        legend.alpha_composite(icon, (40 - icon.size[0] // 2, y + 16 - icon.size[1] // 2))
        ImageDraw.Draw(legend).text((70, y + 16), label, font=paint.font(20), fill=paint.rgba(paint.UI["ink"]),
                                    anchor="lm")
    return legend


def write_pictures(data):
    folder = os.path.join(data, "images", "map")
    for prefix, places in (("map", MAP_PLACES), ("map_ce", MAP_CE_PLACES)):
        chart = map_chart(places)
        paint.save_opaque_png(chart.crop((0, 0, 683, 854)), os.path.join(folder, prefix + "_background_p1.png"))
        paint.save_opaque_png(chart.crop((683, 0, 1366, 854)), os.path.join(folder, prefix + "_background_p2.png"))
    visited = map_visited()
    if visited.getpixel((28, 28))[:3] != MAP_VISITED:
        sys.exit("map_visited: the centre is not flat")
    paint.save_png(visited, os.path.join(folder, "map_visited.png"))
    paint.save_png(map_objectives(), os.path.join(folder, "map_objectives.png"))
    paint.save_png(map_locked(), os.path.join(folder, "map_locked.png"))
    paint.save_png(map_you_are_here(), os.path.join(folder, "map_you_are_here.png"))
    paint.save_png(map_ring(paint.UI["gold_dark"], 4), os.path.join(folder, "map_visited_border.png"))
    paint.save_png(map_select(), os.path.join(folder, "map_select.png"))
    worlds = os.path.join(data, "images", "worlds")
    for name in list(MAP_PLACES) + list(MAP_CE_PLACES):
        with Image.open(os.path.join(worlds, name, name + "_background.jpg")) as view:
            paint.save_png(map_screen(view), os.path.join(folder, "map_screen_%s.png" % name))
    paint.save_png(map_legend(), os.path.join(folder, "map_legend.png"))
    paint.save_png(map_legend(2), os.path.join(folder, "map_ce_legend.png"))
    paint.save_png(close_button(48), os.path.join(folder, "map_close_button.png"))
