"""The achievements page (gui/dialog_trophy.gui): its ground in two halves
and the trophies' icons, plain and achieved.

images/trophy/achievements_left.png, achievements_right.png  the
                          achievements page's ground in two halves of
                          683 x 854: a wooden frame round flat parchment
                          under the gold title
images/trophy/trophy_icons.png  the trophies' icons, 88 x 88, one column
                          per trophy of trophy.xml, each a plaque with the
                          thing it names (TROPHY_ICONS): the plain icon (a
                          wooden ring round a core (222, 198, 150), the thing
                          faded to sepia) above the achieved one (a gold ring
                          round a gold core (240, 198, 96), the thing in
                          colour); a pixel test reads the core at (44, 20),
                          flat above the thing (TROPHY_CORES)"""
import os

from PIL import Image, ImageChops

import demo_paint as paint

from .emoji import emoji, painted
from .probes import check_probes


# The trophies in the order of trophy.xml, with the thing each one's icon
# shows: a basket for the gatherer, a toolbox for using items, a bulb for
# the hints, a map for the travels, a medal for the medal pieces and a sheet
# of music for the music sheet.
TROPHY_ICONS = [("gatherer", 0x1F9FA), ("never_boring", 0x1F9F0), ("smart_adventurer", 0x1F4A1),
                ("cartographer_guru", 0x1F5FA), ("dragon_collector", 0x1F3C5), ("musician_ace", 0x1F3BC)]
TROPHY_ICON = 88
TROPHY_CORE_PROBE = (44, 20)  # above the thing, in the flat core
TROPHY_CORES = {"plain": paint.UI["parchment_dark"], "achieved": paint.UI["gold"]}


def full_page(title):
    """A full-screen framed parchment with a gold title, cut into two halves."""
    page = paint.flat((1366, 854), paint.UI["wood_dark"])
    paint.frame(page, (0, 0, 1365, 853), 24, 20, inner=paint.UI["parchment"])
    paint.gold_text(page, (683, 56), title, 44)
    return page.crop((0, 0, 683, 854)), page.crop((683, 0, 1366, 854))


def trophy_icon(code, achieved):
    """A round plaque with the trophy's thing on it: in colour and a gold
    ring once achieved, faded to sepia in a wooden ring before."""
    icon = Image.new("RGBA", (TROPHY_ICON, TROPHY_ICON), (0, 0, 0, 0))
    ring = paint.UI["gold_dark"] if achieved else paint.UI["wood_dark"]
    core = TROPHY_CORES["achieved" if achieved else "plain"]
    paint.soft_shape(icon, lambda d: d.ellipse((2, 2, 85, 85), fill=255), ring, blur=0.8)
    paint.soft_shape(icon, lambda d: d.ellipse((10, 10, 77, 77), fill=255), core, blur=0.8)
    thing = painted(emoji(code, 44))
    if not achieved:
        alpha = thing.getchannel("A")
        sepia = ImageChops.multiply(thing.convert("L").convert("RGB"), Image.new("RGB", thing.size, (210, 180, 140)))
        thing = Image.blend(sepia, Image.new("RGB", thing.size, core), 0.3).convert("RGBA")
        thing.putalpha(alpha)
    icon.alpha_composite(thing, ((TROPHY_ICON - thing.width) // 2, 54 - thing.height // 2))
    return icon


def write_pictures(data):
    folder = os.path.join(data, "images", "trophy")
    left, right = full_page("Achievements")
    paint.save_png(left, os.path.join(folder, "achievements_left.png"))
    paint.save_png(right, os.path.join(folder, "achievements_right.png"))
    sheet = Image.new("RGBA", (TROPHY_ICON * len(TROPHY_ICONS), TROPHY_ICON * 2), (0, 0, 0, 0))
    for column, (name, code) in enumerate(TROPHY_ICONS):
        for row, achieved in enumerate((False, True)):
            icon = trophy_icon(code, achieved)
            look = "achieved" if achieved else "plain"
            check_probes(icon, [(TROPHY_CORE_PROBE, TROPHY_CORES[look])], name + " " + look, reach=6)
            sheet.alpha_composite(icon, (column * TROPHY_ICON, row * TROPHY_ICON))
    paint.save_png(sheet, os.path.join(folder, "trophy_icons.png"))
