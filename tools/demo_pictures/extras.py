"""The extras screens (gui/mainmenu.gui): the concept-art picture and the
wallpaper of the demo, the picture that stands for the full game's others,
the viewers' frame and arrows, the soundtrack player's buttons and the dark
boxes behind text; and the wallpaper files themselves, below the home
folder, in the wide and the 4:3 size.

images/extras/*          the extras screens (gui/mainmenu.gui): the demo's
                          concept-art study concept_art_01.jpg, its wallpaper
                          wallpaper_01.jpg and full_game.jpg for the numbers
                          the full game fills (880 x 495); the viewers' frame
                          (border_h.png, border_v.png), arrows and the
                          soundtrack player's play and pause buttons (56 x 56
                          in four looks); boxes of darker parchment behind
                          texts on the board (black_area.png, notice_area.png),
                          the soundtrack player's own ground (music_area.png,
                          900 x 800) and the extras' long button (340 x 52)
wallpapers_en-us/Emberhollow_Wistmere_01_1366_768.jpg, _1024_768.jpg  the
                          demo's wallpaper below the home folder (not data/):
                          the title card's dusk shore in both sizes
images/worlds/lighthouse/lighthouse_background.jpg  the bonus chapter's
                          location, the same shore with its lighthouse"""
import math
import os
import random

from PIL import Image, ImageDraw

import demo_paint as paint

from .dialogs import dialog_button, framed_ground, window_border
from .output import picture_bytes, write_jpeg
from .splash import shore_card
from .world import WORLD_H, WORLD_W


EXTRAS_PICTURE = (880, 495)
WALLPAPER_SIZES = {"1366_768": (1366, 768), "1024_768": (1024, 768)}


def inset_box(size):
    """A darker patch of parchment with a thin wooden rim: a note on the
    board."""
    box = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.soft_shape(box, lambda d: d.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), 12, fill=255),
                     paint.UI["wood"])
    paint.soft_shape(box, lambda d: d.rounded_rectangle((3, 3, size[0] - 4, size[1] - 4), 10, fill=255),
                     paint.UI["parchment_dark"])
    return box


def sign_button(sign):
    """The small button in its four looks with a parchment sign on each."""
    looks = dialog_button((56, 56))
    for look in range(4):
        paint.soft_shape(looks, lambda d, top=look * 56: sign(d, top), paint.UI["parchment"], blur=0.5)
    return looks


EXTRAS_SIGNS = {
    "arrow_left": lambda d, top: d.polygon([(38, top + 14), (38, top + 42), (16, top + 28)], fill=255),
    "arrow_right": lambda d, top: d.polygon([(18, top + 14), (18, top + 42), (40, top + 28)], fill=255),
    "play_button": lambda d, top: d.polygon([(20, top + 14), (20, top + 42), (42, top + 28)], fill=255),
    "pause_button": lambda d, top: (d.rectangle((18, top + 15, 25, top + 41), fill=255),
                                    d.rectangle((31, top + 15, 38, top + 41), fill=255)),
}


def concept_sketch():
    """A pencil study of the shore on toned paper: hills, the cottage, the
    well and the boat, with a few notes in the margin."""
    w, h = EXTRAS_PICTURE
    paper = paint.textured((w, h), (214, 196, 160), (236, 224, 196), seed=79, contrast=0.6)
    ink = (74, 58, 44)
    draw = ImageDraw.Draw(paper)
    rng = random.Random(79)
    for _ in range(3):  # a sketch's lines are drawn more than once
        jitter = lambda v: v + rng.uniform(-2, 2)
        draw.line([(jitter(x), jitter(300 - 60 * math.sin(x / 140.0))) for x in range(40, 841, 40)],
                  fill=paint.rgba(ink, 150), width=2)
        draw.line([(jitter(60), jitter(380)), (jitter(820), jitter(372))], fill=paint.rgba(ink, 120), width=1)
        draw.polygon([(jitter(300), jitter(300)), (jitter(300), jitter(210)), (jitter(360), jitter(160)),
                      (jitter(420), jitter(210)), (jitter(420), jitter(300))], outline=paint.rgba(ink, 170))
        draw.ellipse((jitter(540), jitter(300), jitter(600), jitter(330)), outline=paint.rgba(ink, 160), width=2)
        draw.polygon([(jitter(640), jitter(410)), (jitter(760), jitter(410)), (jitter(740), jitter(432)),
                      (jitter(660), jitter(432))], outline=paint.rgba(ink, 160))
    for i in range(40):  # hatching on the hill's shadow
        x = 460 + i * 9
        draw.line((x, 330, x + 20, 290), fill=paint.rgba(ink, 60), width=1)
    draw.text((40, 440), "Wistmere shore - first study", font=paint.font(22), fill=paint.rgba(ink, 220))
    return paper.convert("RGB")


def wallpaper(size):
    """The demo's wallpaper: the title card's dusk shore cut to the size."""
    card = shore_card().convert("RGB")
    aspect = size[0] / float(size[1])
    width = min(card.size[0], int(round(card.size[1] * aspect)))
    height = int(round(width / aspect))
    left, top = (card.size[0] - width) // 2, (card.size[1] - height) // 2
    return card.crop((left, top, left + width, top + height)).resize(size, Image.LANCZOS)


def full_game_picture():
    w, h = EXTRAS_PICTURE
    ground = paint.vertical_gradient((w, h), [(0.0, paint.MENU["deep"]), (1.0, paint.MENU["blue"])])
    paint.vignette(ground, 0.5)
    paint.gold_text(ground, (w // 2, h // 2 - 20), "More in the full game", 44)
    return ground.convert("RGB")


def lighthouse_background():
    """The bonus chapter's location: the title card's dusk shore, untitled."""
    return shore_card(titled=False).convert("RGB").resize((WORLD_W, WORLD_H), Image.LANCZOS)


def write_pictures(data, home):
    folder = os.path.join(data, "images", "extras")
    write_jpeg(os.path.join(folder, "concept_art_01.jpg"), picture_bytes(concept_sketch()))
    write_jpeg(os.path.join(folder, "wallpaper_01.jpg"), picture_bytes(wallpaper(EXTRAS_PICTURE)))
    write_jpeg(os.path.join(folder, "full_game.jpg"), picture_bytes(full_game_picture()))
    for name, size in (("black_area", (520, 110)), ("notice_area", (540, 300))):
        paint.save_png(inset_box(size), os.path.join(folder, name + ".png"))
    paint.save_png(framed_ground((900, 800)), os.path.join(folder, "music_area.png"))
    paint.save_png(dialog_button((340, 52)), os.path.join(folder, "long_button.png"))
    paint.save_png(window_border((EXTRAS_PICTURE[0] + 32, 16)), os.path.join(folder, "border_h.png"))
    paint.save_png(window_border((16, EXTRAS_PICTURE[1])), os.path.join(folder, "border_v.png"))
    for name, sign in EXTRAS_SIGNS.items():
        paint.save_png(sign_button(sign), os.path.join(folder, name + ".png"))
    write_jpeg(os.path.join(data, "images", "worlds", "lighthouse", "lighthouse_background.jpg"),
               picture_bytes(lighthouse_background()))
    for suffix, size in WALLPAPER_SIZES.items():
        write_jpeg(os.path.join(home, "wallpapers_en-us", "Emberhollow_Wistmere_01_%s.jpg" % suffix),
                   picture_bytes(wallpaper(size)))
