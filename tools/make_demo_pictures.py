#!/usr/bin/python3
"""Draws the demo game's pictures and writes them below demo/data/:
    tools/make_demo_pictures.py [--quick] [home folder, default demo]
--quick writes the same pictures into bigger, quickly compressed PNGs.
Needs Pillow (python3-pil) and the colour emoji font (fonts-noto-color-emoji);
the drawing kit and the palettes are in tools/demo_paint.py, the PNG and
cursor files written by hand in tools/demo_files.py. A rerun writes
the same bytes: the noise is seeded and the PNGs carry no time stamps.

images/splash_1.png, splash_2.png  the splash screen's title cards, each
                          1366 x 939 (the window and the 85 rows the screens
                          reach above it): the game's title over a dusk shore,
                          and the studio's emblem and name over a night-blue
                          ground. Points in flat patches that a test reads
                          back from the window (picture x, y: colour):
                          splash_1  (160, 330) sky (72, 39, 76),
                                    (560, 640) sea (36, 91, 104),
                                    (480, 800) sand (148, 122, 85);
                          splash_2  (160, 200) ground (11, 18, 40),
                                    (625, 380) emblem (230, 217, 183),
                                    (1150, 740) ground (23, 39, 74)
                          (SPLASH_PROBES; the generator checks them)
images/items/<name>.png, <name>_shade.png  the items (ITEMS: key, coin,
                          candle, letter, shell, ..., and the
                          journal's medal pieces), 96 x 96 with a soft
                          shadow, and their dark silhouettes; drawn from the
                          colour emoji font, whose licence goes beside them
                          (LICENSE-emoji.txt)
images/dummy.jpg          the fall-back picture put in place of a picture that
                          cannot be loaded: a magenta and black checkerboard
                          with a white cross, plain to see on any screen
images/menu_background.png  a moonlit bay in deep blue and gold, for the menu
images/hud_panel.png      a half-transparent panel in a wooden frame, shared
                          by the menu and the game's common block
images/showcase_sprite.png  a 32 x 32 lantern for the showcase model
images/showcase_grid.png  an 8-cell grid sheet (4 x 2 cells of 16 x 16 with
                          2-pixel gaps), each cell a brighter shade
images/showcase_frame_red.png, _green.png, _blue.png  three 16 x 16 frames
                          in distinct colours
images/showcase_mask.png  a 32 x 32 mask: a white disc on black
images/particles/spark.png  a white dot fading out from its centre, tinted by
                          the effects' colour keys
images/particles/smoke.png  a soft grey puff with a ragged edge
images/particles/drop.png   a small water drop, bright at its top
images/hints/<name>.png   the hint effects: gold rings with a soft glow,
                          hint_small 64, hint_hog_01 100, hint_hog_02 150,
                          hint_hog_03 210 and hint_hog_04 280 pixels across,
                          and the arrows hint_up, hint_down, hint_left and
                          hint_right, 96 x 96
images/hints/star.png     the glint star: a four-pointed gold star, 32 x 32

images/cursors/*.png      the pictures of the game's cursors (gui/pointer.gui):
                          parchment, gold and wood, the round ones with a sign
                          from the emoji font; shapes and hot spots as before.
                          A pixel test reads default.png at (1, 5), the
                          outline (46, 30, 20), and (3, 10), the fill
                          (233, 224, 200) (CURSOR_PROBES)
cursors/*.cur, watch.ani  the same cursors as Windows cursor files: 32-bit
                          with alpha, PNG and monochrome; the watch turns its
                          hand in four frames
images/brightness_*.png   the halves of the extra-brightness overlay
images/widgets/*.png      the toolkit's demo widgets of gui/widgets.gui: a
                          framed button in its four looks, a round button with
                          its hit mask, a check box, a picture, an indicator
                          bar, an animated spinner, a slider knob and the
                          pieces of a bubble, in the interface's look: wood
                          frames, parchment fills, gold. Points the pixel
                          tests read (picture x, y: colour, WIDGET_PROBES):
                          button.png  (10, 10) normal fill (141, 91, 49),
                                      (1, 1) gold frame (240, 198, 96),
                                      (10, 58) over fill (164, 106, 58);
                          bubble.png  (24, 24) fill (246, 232, 196) at 240
                                      of alpha, (24, 0) rim (62, 38, 22)
images/widgets/bubble_middle.png  the bubble's middle pieces: one strip per row
                          (top, middle, bottom) as wide as the widest piece,
                          so that each piece is as wide as its name says

images/loading_background.png  the loading screens' ground, 1366 x 939: a
                          night-blue sky with a gold glow and, round the
                          indicator's place, a dark groove whose inside is
                          flat (20, 14, 10) (LOADING_GROOVE)
images/loading_border.png  a 16 x 854 wooden strip, the wide-screen borders
images/loading_indicator.png  the progress bar, 600 x 24, flat gold
                          (232, 176, 64) inside a one-pixel dark rim
                          (LOADING_BAR); a pixel test reads both the bar and
                          the groove back from the window
images/loading_logo.png   the studio's emblem cut round from its title card
images/dialog_small.png, dialog_menu.png, dialog_tall.png  the in-game
                          dialogs' grounds (770 x 347, 490 x 470, 529 x 790):
                          a wooden frame round flat parchment
                          (246, 232, 196) (DIALOG_FILL), which a pixel test
                          reads back inside the exit dialog
images/dialog_button.png, dialog_wide_button.png  the dialogs' buttons
                          (160 x 48 and 280 x 52) in their four looks, one
                          below the other
images/dialog_bar.png, dialog_line.png  a slider's groove (300 x 12) and a
                          separator (420 x 4)
images/window_border_h.png, window_border_v.png  the close-up window's
                          wooden borders (544 x 16 and 16 x 544)
images/window_close_button.png  its close button (40 x 40) in its four
                          looks, one below the other
images/worlds/ability/ability_sheet.png, cellar_ability_sign1..3.png  the
                          ability's music sheet (a parchment with a staff,
                          460 x 260) and the three signs of the cellar's glyph
                          wall written on it (72 x 72)
images/worlds/shore/wishing_well.png, cellar/glyph_wall.png  the well that
                          takes the coins, and the wall of glyphs the ability
                          opens
images/worlds/attic/attic_background.jpg, attic_drawer.png  the list
                          hidden-object scene: a loft of beams and boards by
                          a dormer's light, and the chest's top drawer that
                          hides the red items
images/worlds/shore/attic_hatch.png  the hatch on the shore that leads up
                          to the attic
images/worlds/shelf/shelf_background.jpg, cellar/cellar_cabinet.png  the
                          reverse scene: the cellar's cabinet opened wide, and
                          the cabinet that leads to it
images/worlds/garden/garden_background.jpg, garden_bed.png,
shore/garden_gate.png     the silhouette scene: a walled garden at dusk, a dug
                          bed, and the gate on the shore that leads to it
images/worlds/garden/garden_bed_<object>_planted.png  a bed once its object
                          is delivered (GARDEN_OBJECTS: apple, mushroom, rose,
                          leaf, chestnut, umbrella, owl), 140 x 164: the
                          object grown on a stem among blossoms above the bed

images/hud/*.png           the HUD of gui/gui.gui: the grounds of the side
                          panels (180 x 176), of the centre bar's sub-panels
                          (1006 x 116) and of the skip bar (1006 x 62), a
                          wooden frame round a flat dark inside (58, 40, 28)
                          (HUD_FILL) that a test reads back from the window;
                          the wooden buttons in their four looks, one below
                          the other (button 140 x 52, small 56 x 56, wide
                          110 x 56); the hint light, and the needle and skip
                          bars that fill from the left

images/worlds/menu/menu_backdrop.jpg, menu_lantern.png, menu_bird.png  the
                          menu world: a moonlit bay (1366 x 1024) whose calm
                          water below the horizon is flat, a lantern on a post
                          (80 x 140) with a flat glowing core, and a gull
                          (48 x 24). Points a test reads back from the window
                          (picture x, y: colour, MENU_PROBES):
                          menu_backdrop  (300, 900) water (30, 52, 110);
                          menu_lantern   (40, 46) core (255, 214, 140)

images/bubble/bubble.png, bubble_tutorial.png  the script's speech bubbles
                          (gui/bubble.gui, gui/bubble_tutorial.gui): a sheet
                          of rows top, middle, bottom, each a left piece, a
                          middle strip as wide as the widest middle piece and
                          a right piece; flat opaque parchment (246, 232, 196)
                          (BUBBLE_FILL) in a wooden rim; a pixel test reads
                          the fill back above the bottom edge of the screen
images/bubble/click.png   the "click" sign of bubbles closed by a click, 20 x 20

images/book/book_page_left.png, book_page_right.png  the journal's two
                          pages, 600 x 700: parchment in a leather binding
                          (these four book pictures and the map's and the
                          cut-scene frame's bands are opaque, saved as RGB
                          so that the game draws them unblended)
images/book/book_cover.png  the cover over the story video, 500 x 400
images/book/book_page_fore.png  the binding's lower edge drawn over the
                          sliding cover, 600 x 285
images/book/book_medals.png  the green, silver and gold medals, then their
                          empty places, 100 x 100 each in a row; a pixel test
                          reads the green medal's centre (50, 50):
                          (62, 170, 84) (BOOK_MEDAL_GREEN)
images/book/book_titles.png  the page titles, 400 x 60 each one below the
                          other: the locked page's, then stories 1 to 5

images/map/map_background_p1.png, map_background_p2.png  the map dialog's
                          chart of the bay (gui/map.gui, gui/map_ce.gui), its
                          left and right halves, 683 x 854 each
images/map/map_visited.png, map_objectives.png, map_locked.png  a location's
                          markers, 56 x 56: a green seal with a tick, whose
                          centre (28, 28) is flat (62, 150, 84) (MAP_VISITED)
                          for a pixel test, a gold disc with a "!", a grey
                          disc with a padlock
images/map/map_you_are_here.png  the red pin over the player's location, 48 x 72
images/map/map_visited_border.png, map_select.png  the gold ring round a
                          location that can be travelled to, 140 x 140, and its
                          select button's four looks one below the other
images/map/map_screen_shore.png, map_screen_cellar.png  the travel buttons:
                          a framed view of the location, 360 x 230, in four
                          looks one below the other
images/map/map_legend.png, map_close_button.png  the legend of the markers
                          (300 x 210) and the close button (48 x 48, four looks)

images/cutscenes/demo/cutscene_00_stage_01.jpg, cutscene_00_stage_02.jpg,
                          cutscene_00_boat.png  the intro cut-scene's stages:
                          a dawn shore and a harbour at dusk (1366 x 1024,
                          flat sky at CUTSCENE_PROBES) and the boat (160 x 96)
images/cutscenes/demo/frame_top.png, frame_bottom.png, frame_side.png,
                          frame_corner.png  the dark frame around a stage and
                          its corner rings (gui/cutscene.gui)

images/hud/slipper.png    the slide-in notice's card (gui/slippers.gui), 336 x
                          106 in four looks one below the other: parchment in
                          a wooden frame, flat at SLIPPER_PROBE (168, 53):
                          (246, 232, 196) in the normal look, which a test
                          reads back from the window
images/hud/slipper_trophy.png  the trophy notices' picture, 96 x 96
images/hud/ability_charge.png, ability_activate.png, ability_use.png  the
                          ability's phases over its buttons, eight frames of
                          110 x 56, four to a row: the charge filling, the
                          activation glowing, the use ringing out
images/trophy/achievements_left.png, achievements_right.png  the
                          achievements page's ground in two halves of
                          683 x 854: a wooden frame round flat parchment
                          under the gold title
images/trophy/trophy_icons.png  the trophies' icons, 88 x 88, one column
                          per trophy of trophy.xml, the plain icon (a wooden
                          ring round a flat core (222, 198, 150)) above the
                          achieved one (a gold ring round a flat gold core
                          (240, 198, 96)); a pixel test reads the core at
                          (44, 30) of an icon (TROPHY_CORES)
images/strategy_guide/guide_left.png, guide_right.png  the strategy guide's
                          ground in two halves of 683 x 854, as the
                          achievements page's under its own title
images/strategy_guide/big_left.png, big_right.png  the dark ground of a
                          screenshot opened large, two halves of 683 x 854
images/strategy_guide/thumbnail_frame.png  a thumbnail's frame (240 x 153,
                          4 pixels round the thumbnail, open inside) in its
                          four looks, one below the other
strategy_guide/screens/<name>.jpg, thumbnails/<name>.jpg  the guide's
                          screenshots (960 x 600) and their thumbnails
                          (232 x 145): the shore, the attic, the garden and
                          the cellar as their backgrounds show them
images/menu/menu_black_area.png  the dark ground of the main menu's difficulty
                          screen and rate prompt, 640 x 760: deep blue, mostly
                          opaque, in a thin gold rim
images/menu/rate_now_page_1.png .. rate_now_page_6.png  the rate prompt's six
                          pages, 400 x 250, each its own colour with its
                          number in gold
images/extras/*          the extras screens (gui/mainmenu.gui): the demo's
                          concept-art study concept_art_01.jpg, its wallpaper
                          wallpaper_01.jpg and full_game.jpg for the numbers
                          the full game fills (880 x 495); the viewers' frame
                          (border_h.png, border_v.png), arrows and the
                          soundtrack player's play and pause buttons (56 x 56
                          in four looks); dark boxes behind texts
wallpapers_en-us/Emberhollow_Wistmere_01_1366_768.jpg, _1024_768.jpg  the
                          demo's wallpaper below the home folder (not data/):
                          the title card's dusk shore in both sizes
images/worlds/lighthouse/lighthouse_background.jpg  the bonus chapter's
                          location, the same shore with its lighthouse

The JPEG is drawn as PNG and turned into a baseline JPEG by ImageMagick's
convert."""
import math
import os
import random
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter, ImageFont

import demo_paint as paint
from demo_files import ani_bytes, cur_bytes, dib_alpha, dib_mono, png_bytes


def dummy(x, y):
    size = 128
    cross = abs(x - y) < 3 or abs(x + y - (size - 1)) < 3
    border = x < 4 or y < 4 or x >= size - 4 or y >= size - 4
    if cross or border:
        return (255, 255, 255, 255)
    return (255, 0, 255, 255) if ((x // 16) + (y // 16)) % 2 == 0 else (0, 0, 0, 255)


def menu_background():
    """The menu's ground: a moonlit bay in deep blue and gold, 256 x 160."""
    size, horizon = (256, 160), 104
    shade = paint.MENU
    picture = paint.vertical_gradient(size, [(0.0, shade["deep"]), (horizon / 160.0, shade["light"]),
                                             (1.0, shade["light"])])
    paint.glow(picture, (176, 52), 70, shade["light"], 0.6)
    paint.soft_shape(picture, lambda d: d.ellipse((166, 30, 186, 50), fill=255), (250, 236, 196), blur=0.8)
    paint.soft_shape(picture, lambda d: d.polygon([(0, 84), (40, 78), (90, 92), (120, horizon), (0, horizon)],
                                                  fill=255), (20, 30, 62), blur=0.6)
    sea = paint.vertical_gradient(size, [(0.0, shade["blue"]), (horizon / 160.0, shade["blue"]), (1.0, shade["deep"])])
    paint.fill(picture, paint.shape_mask(size, lambda d: d.rectangle((0, horizon, 256, 160), fill=255)), sea)
    rng = random.Random(7)
    for _ in range(24):  # the moon's path on the water
        y = horizon + 2 + rng.random() * 50
        x, w = 176 + rng.gauss(0, 6 + (y - horizon) * 0.3), 2 + rng.random() * (y - horizon) * 0.2
        paint.soft_shape(picture, lambda d, x=x, y=y, w=w: d.line((x - w, y, x + w, y), fill=255),
                         shade["gold"], blur=0.5, opacity=0.8)
    paint.vignette(picture, 0.5)
    return picture.convert("RGB")


def hud_panel():
    """A wooden frame of two pixels round a half-transparent dark fill."""
    width, height = 128, 48
    panel = paint.vertical_gradient((width, height), [(0.0, (70, 48, 34)), (1.0, (34, 22, 16))])
    panel.putalpha(192)
    paint.soft_shape(panel, lambda d: d.rectangle((0, 0, width - 1, height - 1), outline=255, width=2),
                     paint.UI["wood_dark"])
    paint.soft_shape(panel, lambda d: d.rectangle((1, 1, width - 2, height - 2), outline=255, width=1),
                     paint.UI["gold"])
    return panel


def showcase_sprite(x, y):
    edge = min(x, y, 31 - x, 31 - y)
    return (240, 200, 60, 255) if edge >= 4 else (90, 60, 20, 255)


GRID_CELL, GRID_GAP = 16, 2


def showcase_grid(x, y):
    step = GRID_CELL + GRID_GAP
    if x % step >= GRID_CELL or y % step >= GRID_CELL:
        return (0, 0, 0, 0)  # the gaps
    cell = (y // step) * 4 + x // step
    shade = 40 + cell * 30
    return (shade, 255 - shade, 128, 255)


def solid(colour):
    return lambda x, y: colour + (255,)


def showcase_mask(x, y):
    inside = (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 14 ** 2
    return (255, 255, 255, 255) if inside else (0, 0, 0, 255)

# The toolkit's demo widgets (gui/widgets.gui), in the interface's look: wood
# frames with a gold bead, parchment fills, gold knobs. Each keeps the alpha
# shape of its plain drawing (the *_shape functions), which the hit tests and
# layouts were made for; WIDGET_PROBES lists colours the pixel tests read.
BUTTON_W, BUTTON_H = 160, 48
# The fill of each look, top and bottom: normal, over, pressed, disabled.
BUTTON_LOOKS = (((150, 98, 54), (96, 60, 32)), ((184, 126, 70), (124, 80, 42)), ((84, 52, 28), (112, 72, 40)),
                ((118, 110, 102), (88, 82, 76)))
WIDGET_PROBES = {
    # picture: ((x, y), colour) -- in the picture's own pixels
    "button": (((10, 10), (141, 91, 49)), ((1, 1), (240, 198, 96)), ((10, 58), (164, 106, 58))),
    "bubble": (((24, 24), (246, 232, 196, 240)), ((24, 0), (62, 38, 22, 255))),
}


def repainted(size, shape, draw):
    """The picture draw(canvas) paints, cut to the alpha of shape(x, y)."""
    canvas = Image.new("RGBA", size, (0, 0, 0, 255))
    draw(canvas)
    alpha = Image.new("L", size)
    alpha.putdata([shape(x, y)[3] for y in range(size[1]) for x in range(size[0])])
    canvas.putalpha(alpha)
    return canvas


def widgets_button():
    """The four looks of a framed button, one below the other."""
    button = Image.new("RGBA", (BUTTON_W, BUTTON_H * 4))
    for look, (top, bottom) in enumerate(BUTTON_LOOKS):
        face = paint.vertical_gradient((BUTTON_W, BUTTON_H), [(0.0, top), (1.0, bottom)])
        grain = paint.stretched(paint.textured((BUTTON_W // 8, BUTTON_H), (0, 0, 0), (255, 255, 255), seed=look,
                                               cell=4, octaves=2), (BUTTON_W, BUTTON_H))
        face = Image.blend(face, ImageChops.overlay(face, grain), 0.15)
        paint.soft_shape(face, lambda d: d.rectangle((0, 0, BUTTON_W - 1, BUTTON_H - 1), outline=255, width=3),
                         paint.UI["gold"])
        paint.soft_shape(face, lambda d: d.rectangle((0, 0, BUTTON_W - 1, BUTTON_H - 1), outline=255, width=1),
                         paint.UI["wood_dark"])
        paint.soft_shape(face, lambda d: d.line((4, 4, BUTTON_W - 5, 4), fill=255), (255, 236, 190), opacity=0.35)
        button.paste(face, (0, look * BUTTON_H))
    return button


ROUND = 96


def inside_circle(x, y, size):
    centre = (size - 1) / 2.0
    return (x - centre) ** 2 + (y - centre) ** 2 <= (size / 2.0 - 1) ** 2


def round_button_shape(x, y):
    return (0, 0, 0, 255 if inside_circle(x % ROUND, y, ROUND) else 0)


def widgets_round_button():
    """A round button, normal and hovered side by side: a gold-rimmed wooden
    medallion with a compass rose."""
    def draw(canvas):
        for look in range(2):
            left = look * ROUND
            disc = lambda inset: (left + inset, inset, left + ROUND - 1 - inset, ROUND - 1 - inset)
            paint.soft_shape(canvas, lambda d: d.ellipse(disc(0), fill=255), paint.UI["wood_dark"])
            paint.soft_shape(canvas, lambda d: d.ellipse(disc(2), fill=255), paint.UI["gold"], blur=0.6)
            paint.soft_shape(canvas, lambda d: d.ellipse(disc(7), fill=255), paint.UI["gold_dark"], blur=0.6)
            paint.soft_shape(canvas, lambda d: d.ellipse(disc(9), fill=255), paint.UI["wood"], blur=0.6)
            paint.glow(canvas, (left + 36, 34), 46, (255, 220, 160) if look else paint.UI["wood_light"], 0.7)
            c = left + ROUND / 2.0
            for angle in range(0, 360, 45):
                reach = 30 if angle % 90 == 0 else 18
                tip = (c + reach * math.sin(math.radians(angle)), 48 - reach * math.cos(math.radians(angle)))
                side = [(c + 6 * math.sin(math.radians(angle + s)), 48 - 6 * math.cos(math.radians(angle + s)))
                        for s in (-90, 90)]
                paint.soft_shape(canvas, lambda d, pts=[side[0], tip, side[1], (c, 48)]: d.polygon(pts, fill=255),
                                 paint.UI["gold"] if angle % 90 == 0 else paint.UI["parchment_dark"], blur=0.5)
    return repainted((ROUND * 2, ROUND), round_button_shape, draw)


def widgets_round_mask(x, y):
    """Where the round button takes clicks: white inside the circle."""
    return (255, 255, 255, 255) if inside_circle(x, y, ROUND) else (0, 0, 0, 255)


def check_box_tick(x, y):
    local_x = x % 32
    return x >= 32 and (abs(local_x - y) < 3 or abs(local_x + y - 31) < 3) and 6 <= y <= 25


def widgets_check_box():
    """An empty and a ticked box, 32 pixels each, side by side: parchment in
    a wooden frame, the tick in red ink."""
    box = Image.new("RGBA", (64, 32))
    for left in (0, 32):
        paint.frame(box, (left, 0, left + 31, 31), 3, 3, inner=paint.UI["parchment"])
    ink = Image.new("L", (64, 32))
    ink.putdata([200 if check_box_tick(x, y) else 0 for y in range(32) for x in range(64)])
    paint.fill(box, ink.filter(ImageFilter.GaussianBlur(0.5)), (150, 36, 28))
    box.putalpha(255)
    return box


def widgets_picture(shore):
    """A framed picture: the title card's shore in a gold frame."""
    picture = shore.crop((0, 410, 1366, 939)).resize((120, 80), Image.LANCZOS)
    paint.soft_shape(picture, lambda d: d.rectangle((0, 0, 119, 79), outline=255, width=3), paint.UI["gold"])
    paint.soft_shape(picture, lambda d: d.rectangle((0, 0, 119, 79), outline=255, width=1), paint.UI["wood_dark"])
    return picture


def widgets_indicator():
    """A bar that fills from the left: amber brightening to gold, lit above."""
    bar = Image.new("RGBA", (200, 20))
    along = Image.new("RGBA", (200, 1))
    along.putdata([paint.rgba(paint.mix((170, 70, 24), paint.UI["gold"], x / 199.0)) for x in range(200)])
    bar.paste(along.resize((200, 20)))
    paint.fill(bar, paint.vertical_gradient((200, 20), [(0.0, (255, 255, 255)), (0.5, (0, 0, 0)),
                                                        (1.0, (0, 0, 0))]).getchannel("R"), (255, 244, 210), 0.45)
    paint.soft_shape(bar, lambda d: d.rectangle((0, 0, 199, 19), outline=255, width=1), paint.UI["wood_dark"])
    return bar


def spinner_shape(x, y):
    local_x, local_y = x % 32 - 15.5, y % 32 - 15.5
    return (0, 0, 0, 0 if local_x * local_x + local_y * local_y > 15 * 15 else 255)


def widgets_spinner():
    """Eight frames of a turning gold spoke on a wooden disc, in a 4 x 2 grid
    of 32-pixel cells."""
    def draw(canvas):
        for frame in range(8):
            cx, cy = (frame % 4) * 32 + 15.5, (frame // 4) * 32 + 15.5
            paint.soft_shape(canvas, lambda d: d.ellipse((cx - 16, cy - 16, cx + 16, cy + 16), fill=255),
                             paint.UI["wood_dark"])
            paint.soft_shape(canvas, lambda d: d.ellipse((cx - 13, cy - 13, cx + 13, cy + 13), fill=255),
                             paint.UI["wood"], blur=0.5)
            angle = frame * math.pi / 4
            for trail in range(3):  # the spoke and two fading ghosts behind it
                a = angle - trail * 0.35
                tip = (cx + 12 * math.cos(a), cy + 12 * math.sin(a))
                paint.soft_shape(canvas, lambda d, tip=tip: d.line((cx, cy) + tip, fill=255, width=4),
                                 paint.UI["gold"], blur=0.5, opacity=1.0 - 0.35 * trail)
            paint.soft_shape(canvas, lambda d: d.ellipse((cx - 3, cy - 3, cx + 3, cy + 3), fill=255),
                             paint.UI["gold_dark"])
    return repainted((128, 64), spinner_shape, draw)


KNOB = 24
# The knob's looks, left to right: normal, over, pressed, disabled.
KNOB_LOOKS = (paint.UI["gold"], (255, 226, 140), (200, 140, 56), (140, 134, 126))


def knob_shape(x, y):
    return (0, 0, 0, 255 if inside_circle(x % KNOB, y, KNOB) else 0)


def widgets_slider_knob():
    """A round gold knob of 24 pixels in each of its four looks, side by side."""
    def draw(canvas):
        for look, colour in enumerate(KNOB_LOOKS):
            left = look * KNOB
            paint.soft_shape(canvas, lambda d: d.ellipse((left, 0, left + KNOB - 1, KNOB - 1), fill=255),
                             paint.UI["wood_dark"])
            paint.soft_shape(canvas, lambda d: d.ellipse((left + 2, 2, left + KNOB - 3, KNOB - 3), fill=255),
                             paint.mix(colour, (0, 0, 0), 0.3))
            paint.glow(canvas, (left + 10, 9), 9, colour, 1.0, 1.5)
    return repainted((KNOB * len(KNOB_LOOKS), KNOB), knob_shape, draw)


def bubble_shape(x, y):
    """A 3 x 3 sheet of 16-pixel bubble pieces: corners rounded, a border of
    two pixels; its alpha is the bubble's shape."""
    column, row = x // 16, y // 16
    local_x, local_y = x % 16, y % 16
    # distance to the outer edges that this piece borders
    edges = []
    if column == 0:
        edges.append(local_x)
    if column == 2:
        edges.append(15 - local_x)
    if row == 0:
        edges.append(local_y)
    if row == 2:
        edges.append(15 - local_y)
    if column != 1 and row != 1:
        corner_x = 15.5 if column == 0 else -0.5
        corner_y = 15.5 if row == 0 else -0.5
        if (local_x - corner_x) ** 2 + (local_y - corner_y) ** 2 > 16 * 16:
            return (0, 0, 0, 0)
    if edges and min(edges) < 2:
        return paint.rgba(paint.UI["wood_dark"])
    if edges and min(edges) < 3:
        return paint.rgba(paint.UI["gold"], 240)
    return paint.rgba(paint.UI["parchment"], 240)


def widgets_bubble():
    """The bubble's 3 x 3 sheet of pieces, parchment in a wooden rim."""
    bubble = Image.new("RGBA", (48, 48))
    bubble.putdata([bubble_shape(x, y) for y in range(48) for x in range(48)])
    return bubble


BUBBLE_MIDDLE_WIDEST = 653  # of the standard middle pieces 653, 200, 100, 50, 20 and 10


def widgets_bubble_middle(bubble):
    """The middle column of the bubble sheet drawn out to the widest piece."""
    return bubble.crop((16, 0, 32, 48)).resize((BUBBLE_MIDDLE_WIDEST, 48), Image.NEAREST)


def check_widget_probes(name, picture, probes=WIDGET_PROBES):
    for (x, y), colour in probes.get(name, ()):
        seen = picture.getpixel((x, y))[:len(colour)]
        if seen != colour:
            sys.exit("%s: the probe at (%d, %d) is %s; the header says %s" % (name, x, y, seen, colour))


def write_widgets(data, shore):
    widgets = os.path.join(data, "images", "widgets")
    pictures = {"button": widgets_button(), "round_button": widgets_round_button(), "check_box": widgets_check_box(),
                "picture": widgets_picture(shore), "indicator": widgets_indicator(), "spinner": widgets_spinner(),
                "slider_knob": widgets_slider_knob(), "bubble": widgets_bubble()}
    pictures["bubble_middle"] = widgets_bubble_middle(pictures["bubble"])
    for name, picture in pictures.items():
        check_widget_probes(name, picture)
        paint.save_png(picture, os.path.join(widgets, name + ".png"))
    write(os.path.join(widgets, "round_mask.png"), png_bytes(ROUND, ROUND, widgets_round_mask))


def radial(x, y, size):
    """Distance of the pixel centre from the picture centre, 0 to 1 at the edge."""
    half = size / 2.0
    return math.hypot(x + 0.5 - half, y + 0.5 - half) / half


def spark(x, y):
    t = max(0.0, 1.0 - radial(x, y, 32))
    return (255, 255, 255, int(255 * t * t))


def smoke(x, y):
    # A fixed ripple instead of random noise, so every run writes the same bytes.
    ripple = 0.08 * math.sin(x * 0.9) * math.cos(y * 0.7)
    t = max(0.0, 1.0 - radial(x, y, 64) - ripple)
    grey = 200 + int(40 * t)
    return (grey, grey, grey, int(200 * t ** 1.5))


def drop(x, y):
    t = max(0.0, 1.0 - radial(x, y, 16))
    shine = 1.0 - y / 16.0
    return (int(150 + 100 * shine), int(200 + 55 * shine), 255, int(255 * min(1.0, 1.6 * t)))


HINT_RINGS = {"hint_small": 64, "hint_hog_01": 100, "hint_hog_02": 150, "hint_hog_03": 210, "hint_hog_04": 280}


def hint_ring(size):
    """A gold ring with a glow fading to both sides."""
    def pixel(x, y):
        t = max(0.0, 1.0 - abs(radial(x, y, size) - 0.8) * 6)
        gold = paint.UI["gold"]
        return (gold[0], gold[1], gold[2], int(255 * t * t))
    return pixel


def hint_arrow(direction):
    """A fat gold arrow with a dark rim, pointing the way."""
    inside = _arrow(direction)

    def pixel(x, y):
        cx, cy = x // 3, y // 3
        if not inside(cx, cy):
            return (0, 0, 0, 0)
        rim = any(not inside(cx + dx, cy + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        colour = paint.UI["ink"] if rim else paint.UI["gold"]
        return (colour[0], colour[1], colour[2], 255)
    return pixel


def glint_star(x, y):
    """Four rays round a bright core."""
    dx, dy = abs(x + 0.5 - 16), abs(y + 0.5 - 16)
    ray = max(0.0, 1.0 - min(dx, dy) / 2.5) * max(0.0, 1.0 - max(dx, dy) / 16.0)
    core = max(0.0, 1.0 - math.hypot(dx, dy) / 6.0)
    t = min(1.0, ray + core)
    return (255, 244, 200, int(255 * t))


def write_hints(data):
    folder = os.path.join(data, "images", "hints")
    for name, size in sorted(HINT_RINGS.items()):
        write(os.path.join(folder, name + ".png"), png_bytes(size, size, hint_ring(size)))
    for direction in ("up", "down", "left", "right"):
        write(os.path.join(folder, "hint_%s.png" % direction), png_bytes(96, 96, hint_arrow(direction)))
    write(os.path.join(folder, "star.png"), png_bytes(32, 32, glint_star))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def write_jpeg(path, png):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "picture.png")
        write(source, png)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert", source, "-strip", "-alpha", "off", "-interlace", "none", "-quality", "90",
                        "jpg:" + path], check=True)


def main():
    arguments = sys.argv[1:]
    if arguments[:1] == ["--quick"]:
        paint.quick_png()
        arguments = arguments[1:]
    home = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo")
    data = os.path.join(home, "data")
    write_jpeg(os.path.join(data, "images", "dummy.jpg"), png_bytes(128, 128, dummy))
    paint.save_png(menu_background(), os.path.join(data, "images", "menu_background.png"))
    paint.save_png(hud_panel(), os.path.join(data, "images", "hud_panel.png"))
    write(os.path.join(data, "images", "showcase_sprite.png"), png_bytes(32, 32, showcase_sprite))
    grid_width, grid_height = 4 * GRID_CELL + 3 * GRID_GAP, 2 * GRID_CELL + GRID_GAP
    write(os.path.join(data, "images", "showcase_grid.png"), png_bytes(grid_width, grid_height, showcase_grid))
    for name, colour in (("red", (220, 30, 30)), ("green", (30, 200, 40)), ("blue", (40, 60, 230))):
        write(os.path.join(data, "images", "showcase_frame_%s.png" % name), png_bytes(16, 16, solid(colour)))
    write(os.path.join(data, "images", "showcase_mask.png"), png_bytes(32, 32, showcase_mask))
    particles = os.path.join(data, "images", "particles")
    write(os.path.join(particles, "spark.png"), png_bytes(32, 32, spark))
    write(os.path.join(particles, "smoke.png"), png_bytes(64, 64, smoke))
    write(os.path.join(particles, "drop.png"), png_bytes(16, 16, drop))
    write_hints(data)

    write_cursor_content(data)
    write_items(data)
    shore = shore_card()
    write_splash_pictures(data, shore)
    write_widgets(data, shore)
    write_world_pictures(data)
    write_tiles_pictures(data)
    write_ability_and_book_pictures(data)
    write_interface_pictures(data)
    write_hud_pictures(data)
    write_hidden_object_scene_pictures(data)
    write_menu_world_pictures(data)
    write_bubble_pictures(data)
    write_book_pictures(data)
    write_map_pictures(data)
    write_cutscene_pictures(data)
    write_slipper_and_ability_pictures(data)
    write_trophy_pictures(data)
    write_guide_pictures(data)
    write_menu_screen_pictures(data)
    write_extras_pictures(data, home)


# --- The game window's cursors and brightness overlay (gui/pointer.gui,
# gui/brightness.gui, cursors/). Each cursor is drawn once and written both
# as the picture of its "sprite" and as its Windows cursor file.

CURSOR_SIZE = 32
# name: (hot spot, kind of cursor file). "alpha" is a 32-bit bitmap with an
# alpha channel, "png" a PNG entry, "mono" a 1-bit bitmap with its AND mask.
CURSORS = {
    "default": ((1, 1), "alpha"),
    "actuation": ((16, 16), "png"),
    "question": ((16, 16), "mono"),
    "up": ((16, 2), "alpha"),
    "down": ((16, 29), "alpha"),
    "left": ((2, 16), "png"),
    "right": ((29, 16), "png"),
    "magnifier": ((12, 12), "alpha"),
    "pick_up": ((16, 16), "png"),
    "grab": ((16, 16), "alpha"),
    "push": ((16, 16), "mono"),
    "ability": ((16, 16), "png"),
}
WATCH_FRAMES = 4
WATCH_HOT = (16, 16)
WATCH_JIFFIES = [10, 10, 10, 20]


def _in_polygon(px, py, polygon):
    inside = False
    for i in range(len(polygon)):
        ax, ay = polygon[i]
        bx, by = polygon[(i + 1) % len(polygon)]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / float(by - ay):
            inside = not inside
    return inside


def _arrow(direction):
    """A fat arrow pointing up, turned to the direction."""
    shape = [(16, 2), (28, 14), (20, 14), (20, 29), (12, 29), (12, 14), (4, 14)]
    turns = {"up": lambda x, y: (x, y), "down": lambda x, y: (x, 31 - y),
             "left": lambda x, y: (y, x), "right": lambda x, y: (31 - y, x)}
    turned = [turns[direction](x, y) for x, y in shape]
    return lambda x, y: _in_polygon(x + 0.5, y + 0.5, turned)


def _cursor_shape(name):
    """Where the cursor covers its 32 x 32 square, and its fill colour."""
    if name == "default":
        arrow = [(1, 1), (1, 24), (7, 18), (11, 28), (15, 26), (11, 17), (19, 17)]
        return (lambda x, y: _in_polygon(x + 0.5, y + 0.5, arrow)), paint.UI["parchment"]
    if name in ("up", "down", "left", "right"):
        return _arrow(name), paint.UI["gold"]
    if name == "magnifier":
        def lens(x, y):
            d = math.hypot(x - 12, y - 12)
            return d <= 10 or (x - y > -3 and x - y < 3 and x > 17 and x < 30)
        return lens, paint.UI["wood_light"]
    if name in ("question", "push"):
        # The monochrome cursors: a ring or a square.
        if name == "question":
            return (lambda x, y: 6 <= math.hypot(x - 16, y - 16) <= 12), (255, 255, 255)
        return (lambda x, y: 6 <= x <= 25 and 6 <= y <= 25), (255, 255, 255)
    colours = {"actuation": paint.UI["wood_light"], "pick_up": paint.UI["parchment"],
               "grab": paint.UI["parchment_dark"], "ability": (52, 70, 140)}
    return (lambda x, y: math.hypot(x - 16, y - 16) <= 12), colours[name]


# The sign each round cursor carries, from the emoji font: a gear, an open
# hand, a fist and sparkles.
CURSOR_SIGNS = {"actuation": 0x2699, "pick_up": 0x1F590, "grab": 0x270A, "ability": 0x2728}
CURSOR_OUTLINE = (46, 30, 20)
CURSOR_PROBES = {"default": (((1, 5), CURSOR_OUTLINE), ((3, 10), (233, 224, 200)))}


def cursor_pixel(name):
    """The cursor's plain picture: its fill with a dark outline on a clear
    ground; the monochrome files keep it, and its alpha is every look's."""
    covered, fill = _cursor_shape(name)
    mono = CURSORS[name][1] == "mono"

    def pixel(x, y):
        if not covered(x, y):
            return (0, 0, 0, 0)
        edge = any(not (0 <= nx < CURSOR_SIZE and 0 <= ny < CURSOR_SIZE) or not covered(nx, ny)
                   for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))
        if edge:
            return (20, 20, 30, 255) if mono else CURSOR_OUTLINE + (255,)
        if mono:
            return fill + (255,)
        # lit from the top left
        return paint.mix(paint.mix(fill, (255, 255, 255), 0.35), paint.mix(fill, (0, 0, 0), 0.3),
                         (x + y) / 62.0) + (255,)
    return pixel


def cursor_picture(name):
    """The cursor's picture: the plain one, with a lens, or with its sign."""
    pixel = cursor_pixel(name)
    picture = Image.new("RGBA", (CURSOR_SIZE, CURSOR_SIZE))
    picture.putdata([pixel(x, y) for y in range(CURSOR_SIZE) for x in range(CURSOR_SIZE)])
    alpha = picture.getchannel("A")
    if name == "magnifier":
        paint.soft_shape(picture, lambda d: d.ellipse((4, 4, 20, 20), fill=255), paint.UI["gold"])
        paint.soft_shape(picture, lambda d: d.ellipse((6, 6, 18, 18), fill=255), (176, 214, 236))
        paint.glow(picture, (10, 9), 5, (255, 255, 255), 0.8)
    if name in CURSOR_SIGNS:
        sign = painted(emoji(CURSOR_SIGNS[name], 17))
        picture.alpha_composite(sign, ((CURSOR_SIZE - sign.width) // 2, (CURSOR_SIZE - sign.height) // 2))
    picture.putalpha(alpha)
    return picture


def watch_pixel(frame):
    """A clock face whose hand stands a quarter further on each frame."""
    angle = frame * math.pi / 2 - math.pi / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
        if d > 13:
            return (0, 0, 0, 0)
        if d > 12:
            return CURSOR_OUTLINE + (255,)
        if d > 10.5:
            return paint.rgba(paint.UI["gold"])
        along = (x + 0.5 - 16) * math.cos(angle) + (y + 0.5 - 16) * math.sin(angle)
        across = abs(-(x + 0.5 - 16) * math.sin(angle) + (y + 0.5 - 16) * math.cos(angle))
        if 0 <= along <= 9 and across < 1.6:
            return (150, 36, 28, 255)
        return paint.rgba(paint.UI["parchment"])
    return pixel


def cursor_file(name, picture):
    (hot_x, hot_y), kind = CURSORS[name]
    size = CURSOR_SIZE
    pixel = lambda x, y: picture.getpixel((x, y))
    if kind == "png":
        body = png_bytes(size, size, pixel)
    elif kind == "mono":
        body = dib_mono(size, size, pixel)
    else:
        body = dib_alpha(size, size, pixel)
    return cur_bytes([(size, size, hot_x, hot_y, body)])


def write_cursor_content(data):
    cursors = os.path.join(data, "cursors")
    pictures = os.path.join(data, "images", "cursors")
    for name in CURSORS:
        picture = cursor_picture(name)
        check_widget_probes(name, picture, CURSOR_PROBES)
        write(os.path.join(cursors, name + ".cur"), cursor_file(name, picture))
        paint.save_png(picture, os.path.join(pictures, name + ".png"))
    watch = [cur_bytes([(CURSOR_SIZE, CURSOR_SIZE, WATCH_HOT[0], WATCH_HOT[1],
                         dib_alpha(CURSOR_SIZE, CURSOR_SIZE, watch_pixel(frame)))]) for frame in range(WATCH_FRAMES)]
    write(os.path.join(cursors, "watch.ani"), ani_bytes(watch, WATCH_JIFFIES))
    write(os.path.join(pictures, "watch.png"), png_bytes(CURSOR_SIZE, CURSOR_SIZE, watch_pixel(0)))
    # The brightness overlay: two halves of the window, each half a picture.
    paint.save_png(paint.flat((683, 854), (24, 24, 24)), os.path.join(data, "images", "brightness_additive.png"))
    paint.save_png(paint.flat((683, 854), (150, 150, 150)), os.path.join(data, "images", "brightness_overlay.png"))


# --- The items: recognisable objects drawn from the colour emoji font,
# warmed and outlined so that they sit in a painted scene, each with a soft
# shadow, and the dark silhouette of each for the silhouette scenes.

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_LICENCE = "/usr/share/doc/fonts-noto-color-emoji/copyright"
EMOJI_SIZE = 109  # the font's one bitmap size
ITEM_SIZE, ITEM_REACH = 96, 76  # the picture, and the most the object spans in it
ITEMS = (
    ("key", 0x1F511), ("coin", 0x1FA99), ("candle", 0x1F56F), ("letter", 0x2709), ("shell", 0x1F41A),
    ("anchor", 0x2693), ("lantern", 0x1F3EE), ("feather", 0x1FAB6), ("bottle", 0x1F37E), ("compass", 0x1F9ED),
    ("hourglass", 0x231B), ("ring", 0x1F48D), ("book", 0x1F4D5), ("scroll", 0x1F4DC), ("teapot", 0x1FAD6),
    ("bell", 0x1F514), ("apple", 0x1F34E), ("mushroom", 0x1F344), ("umbrella", 0x2602), ("crown", 0x1F451),
    ("gem", 0x1F48E), ("scissors", 0x2702), ("lock", 0x1F512), ("clock", 0x1F570), ("telescope", 0x1F52D),
    ("crystal_ball", 0x1F52E), ("trumpet", 0x1F3BA), ("violin", 0x1F3BB), ("fish", 0x1F41F), ("crab", 0x1F980),
    ("butterfly", 0x1F98B), ("rose", 0x1F339), ("leaf", 0x1F341), ("chestnut", 0x1F330), ("hat", 0x1F3A9),
    ("dice", 0x1F3B2), ("teddy_bear", 0x1F9F8), ("basket", 0x1F9FA), ("broom", 0x1F9F9), ("map", 0x1F5FA),
    ("mirror", 0x1FA9E), ("vase", 0x1F3FA), ("shield", 0x1F6E1), ("owl", 0x1F989),
    # The journal's medal pieces.
    ("medal_green", 0x1F396), ("medal_silver", 0x1F948), ("medal_gold", 0x1F947),
)
ITEM_OUTLINE = (58, 38, 26)
SILHOUETTE = (34, 28, 40)


def emoji(code, reach):
    """The emoji of the code point, cropped and scaled to fit a square of reach."""
    face = ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)
    glyph = Image.new("RGBA", (EMOJI_SIZE + 40, EMOJI_SIZE + 30), (0, 0, 0, 0))
    ImageDraw.Draw(glyph).text((4, 4), chr(code), font=face, embedded_color=True)
    glyph = glyph.crop(glyph.getbbox())
    scale = reach / float(max(glyph.size))
    return glyph.resize((max(1, round(glyph.width * scale)), max(1, round(glyph.height * scale))), Image.LANCZOS)


def painted(glyph):
    """The emoji warmed and softened towards the demo's painted look."""
    alpha = glyph.getchannel("A")
    colour = ImageEnhance.Color(glyph.convert("RGB")).enhance(0.85)
    warm = Image.blend(colour, Image.new("RGB", glyph.size, (255, 214, 160)), 0.12)
    warm = ImageChops.multiply(warm, Image.new("RGB", glyph.size, (255, 246, 232)))
    warm.putalpha(alpha)
    return warm


def item_layers(code):
    """The item's picture (outlined, with its shadow) and its silhouette."""
    glyph = painted(emoji(code, ITEM_REACH))
    x, y = (ITEM_SIZE - glyph.width) // 2, (ITEM_SIZE - glyph.height) // 2 - 2
    body = Image.new("RGBA", (ITEM_SIZE, ITEM_SIZE), (0, 0, 0, 0))
    body.alpha_composite(glyph, (x, y))
    outline = body.getchannel("A").point(lambda v: 255 if v > 40 else 0).filter(ImageFilter.MaxFilter(5))
    outline = outline.filter(ImageFilter.GaussianBlur(0.7))
    outlined = Image.new("RGBA", body.size, paint.rgba(ITEM_OUTLINE, 0))
    outlined.putalpha(outline)
    outlined.alpha_composite(body)
    item = paint.shadow_of(outlined, offset=(3, 4), blur=3, opacity=0.5)
    item.alpha_composite(outlined)
    shade = Image.new("RGBA", body.size, paint.rgba(SILHOUETTE, 0))
    shade.putalpha(outline)
    return item, shade


def write_items(data):
    """images/items/<name>.png and <name>_shade.png, and the font's licence."""
    folder = os.path.join(data, "images", "items")
    for name, code in ITEMS:
        item, shade = item_layers(code)
        paint.save_png(item, os.path.join(folder, name + ".png"))
        paint.save_png(shade, os.path.join(folder, name + "_shade.png"))
    with open(EMOJI_LICENCE, "rb") as licence:
        write(os.path.join(folder, "LICENSE-emoji.txt"), licence.read())


# The splash screen's pictures: full-screen with the 85 pixels the screens
# reach above the window. SPLASH_PROBES lists the flat patches a test reads
# back from the real window (see the header).
SPLASH_W, SPLASH_H = 1366, 939
SPLASH_TOP = 85  # the rows above the window
SPLASH_PROBES = (
    (((160, 330), (72, 39, 76)), ((560, 640), (36, 91, 104)), ((480, 800), (148, 122, 85))),
    (((160, 200), (11, 18, 40)), ((625, 380), (230, 217, 183)), ((1150, 740), (23, 39, 74))),
)
PROBE_REACH, PROBE_SPREAD = 12, 8  # around a probe, the picture spans at most this much in a channel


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


def check_probes(picture, probes, name):
    """Each probe lies in a flat patch and has the colour the header gives:
    a test reads them back from the real window."""
    for (x, y), colour in probes:
        patch = picture.crop((x - PROBE_REACH, y - PROBE_REACH, x + PROBE_REACH + 1, y + PROBE_REACH + 1))
        seen = picture.getpixel((x, y))[:3]
        spread = max(high - low for low, high in patch.convert("RGB").getextrema())
        if spread > PROBE_SPREAD or seen != colour:
            sys.exit("%s: the probe at (%d, %d) is %s and spans %d around it; the header says %s"
                     % (name, x, y, seen, spread, colour))


def write_splash_pictures(data, shore):
    """images/splash_1.png and images/splash_2.png for splash_widescreens.xml."""
    for number, (card, probes) in enumerate(zip((shore, studio_card()), SPLASH_PROBES), 1):
        check_probes(card, probes, "splash_%d" % number)
        paint.save_png(card.convert("RGB"), os.path.join(data, "images", "splash_%d.png" % number))



# --- The worlds' pictures (models/ of the shore, the cellar and the chest).
# Backgrounds are JPEG scenes of the whole world; everything placed on them is
# a PNG cut-out drawn in the same palette, with its own soft shadow. Each
# object's cut-out is also its selection map: its alpha is where it is hit.

WORLD_W, WORLD_H = 1366, 1024
SEA_TOP, SEA_BOTTOM = 470, 640  # the sea band of the shore, where rain falls


def cutout(size, draw, seed=0):
    """A transparent picture with the drawing and a soft shadow under it."""
    body = Image.new("RGBA", size, (0, 0, 0, 0))
    draw(body, random.Random(seed))
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.with_shadow(canvas, body, offset=(3, 5), blur=4, opacity=0.45)
    return canvas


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
    paint.vignette(scene, 0.4)
    return scene


def rain_over_sea():
    """Where rain rings show: the sea band, away from the headland."""
    mask = Image.new("RGBA", (WORLD_W - 440, SEA_BOTTOM - SEA_TOP - 20), (255, 255, 255, 255))
    return mask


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


def crab(body, rng):
    shell, dark = (214, 92, 60), (150, 56, 40)
    for side in (-1, 1):
        for k in range(3):
            x = 36 + side * (12 + 6 * k)
            paint.soft_shape(body, lambda d, x=x, side=side, k=k: d.line([(x, 30), (x + side * 10, 42 - 2 * k)],
                                                                      fill=255, width=3), dark, blur=0.5)
        paint.soft_shape(body, lambda d, side=side: d.line([(36 + side * 14, 22), (36 + side * 24, 12)], fill=255,
                                                          width=3), dark, blur=0.5)
        paint.soft_shape(body, lambda d, side=side: d.ellipse((36 + side * 26 - 7, 4, 36 + side * 26 + 7, 16),
                                                             fill=255), shell, blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((18, 16, 54, 38), fill=255), shell, blur=0.6)
    for x in (30, 42):
        paint.soft_shape(body, lambda d, x=x: d.ellipse((x - 2, 14, x + 2, 18), fill=255), (20, 20, 24))


def butterfly(heading):
    """A butterfly seen from above, its head towards the heading (degrees, 0
    to the right, 90 up the screen). The game mirrors it for flights to the
    left, so both pictures head right: the climbing one up, the other down."""
    def draw(body, rng):
        cx, cy = 16, 14
        a = math.radians(-heading)
        dx, dy = math.cos(a), math.sin(a)  # along the body, towards the head
        nx, ny = -dy, dx                   # across it
        for side in (-1, 1):
            for reach, size, colour in ((4, 8, (236, 140, 60)), (-4, 6, (250, 200, 90))):
                x, y = cx + dx * reach + nx * side * 7, cy + dy * reach + ny * side * 7
                paint.soft_shape(body, lambda d, x=x, y=y, size=size: d.ellipse((x - size, y - size * 0.7,
                                                                               x + size, y + size * 0.7), fill=255),
                                 colour, blur=0.5)
                paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 2, y - 2, x + 2, y + 2), fill=255),
                                 (60, 36, 24), blur=0.4)
        paint.soft_shape(body, lambda d: d.line([(cx - dx * 8, cy - dy * 8), (cx + dx * 8, cy + dy * 8)], fill=255,
                                                width=3), (40, 28, 22), blur=0.3)
    return draw


def cellar_background():
    """A stone cellar by lamplight: vaulted wall, flagstones, a shelf."""
    shade = paint.CELLAR
    size = (WORLD_W, WORLD_H)
    scene = paint.textured(size, shade["stone_dark"], shade["stone"], seed=11, cell=40, octaves=3, contrast=0.6)
    rng = random.Random(13)
    for row in range(0, 700, 56):  # courses of stone blocks
        offset = 0 if (row // 56) % 2 == 0 else 60
        paint.soft_shape(scene, lambda d, row=row: d.line([(0, row), (WORLD_W, row)], fill=255, width=3),
                         shade["stone_dark"], blur=1, opacity=0.8)
        for x in range(offset, WORLD_W, 120):
            paint.soft_shape(scene, lambda d, x=x, row=row: d.line([(x, row), (x, row + 56)], fill=255, width=3),
                             shade["stone_dark"], blur=1, opacity=0.7)
    paint.soft_shape(scene, lambda d: d.polygon([(0, 700), (WORLD_W, 700), (WORLD_W, WORLD_H), (0, WORLD_H)], fill=255),
                     shade["stone_dark"], opacity=0.55)
    for _ in range(30):
        x, y = rng.uniform(0, WORLD_W), rng.uniform(720, WORLD_H)
        paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x - 60, y), (x + 60, y + rng.uniform(-6, 6))], fill=255,
                                                          width=2), shade["stone_light"], blur=1, opacity=0.35)
    # The arched doorway the cellar door closes, its frame of lighter stone.
    paint.soft_shape(scene, lambda d: d.rounded_rectangle((540, 300, 802, 712), 120, fill=255), shade["stone_light"],
                     blur=2, opacity=0.8)
    paint.soft_shape(scene, lambda d: d.rounded_rectangle((556, 316, 786, 712), 110, fill=255), (18, 16, 20), blur=3)
    # A shelf with bottles and a candle, and two barrels on the floor.
    paint.soft_shape(scene, lambda d: d.rectangle((900, 380, 1260, 404), fill=255), shade["wood"], blur=1)
    for code, x in ((0x1F37E, 930), (0x1F56F, 1030), (0x1F37E, 1120), (0x1FAD9, 1190)):
        thing = Image.new("RGBA", size, (0, 0, 0, 0))
        glyph = painted(emoji(code, 70))
        thing.alpha_composite(glyph, (x, 382 - glyph.height))
        paint.with_shadow(scene, thing, offset=(-6, 4), blur=4, opacity=0.5)
    for x in (90, 250):
        barrel = lambda d, x=x: d.rounded_rectangle((x, 640, x + 140, 840), 40, fill=255)
        paint.soft_shape(scene, barrel, shade["wood"], blur=1)
        for y in (680, 800):
            paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x + 4, y), (x + 136, y)], fill=255, width=8),
                             (60, 56, 60), blur=1)
        paint.glow(scene, (x + 50, 700), (40, 60), shade["lamp"], 0.25)
    paint.glow(scene, (300, 330), 460, shade["lamp_glow"], 0.55)
    paint.vignette(scene, 0.6)
    return scene


def cellar_lantern(body, rng):
    shade = paint.CELLAR
    paint.glow(body, (30, 52), 28, shade["lamp"], 0.7)
    paint.soft_shape(body, lambda d: d.rectangle((14, 28, 46, 80), outline=255, width=4), (40, 36, 36), blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((22, 42, 38, 70), fill=255), shade["lamp"], blur=2)
    paint.soft_shape(body, lambda d: d.arc((18, 6, 42, 34), 180, 360, fill=255, width=4), (40, 36, 36), blur=0.5)


def cellar_door(open_leaf):
    def draw(body, rng):
        shade = paint.CELLAR
        box = (10, 10, 70, 350) if open_leaf else (10, 10, 210, 350)
        paint.soft_shape(body, lambda d: d.rounded_rectangle(box, 10, fill=255), shade["wood"], blur=0.6)
        for x in range(box[0] + 20, box[2] - 10, 40):
            paint.soft_shape(body, lambda d, x=x: d.line([(x, box[1] + 8), (x, box[3] - 8)], fill=255, width=3),
                             paint.UI["wood_dark"], blur=0.5)
        if not open_leaf:
            paint.soft_shape(body, lambda d: d.ellipse((170, 170, 190, 190), fill=255), paint.UI["gold"], blur=0.5)
    return draw


def cellar_arrow_back(body, rng):
    points = [(8, 32), (40, 6), (40, 22), (76, 22), (76, 42), (40, 42), (40, 58)]
    paint.soft_shape(body, lambda d: d.polygon(points, fill=255), paint.UI["parchment"], blur=0.6)
    paint.soft_shape(body, lambda d: d.line(points + points[:1], fill=255, width=3), paint.UI["ink"], blur=0.5)


def cellar_wall_stones(body, rng):
    """Loose stones in the bare wall, a crack running through them."""
    shade = paint.CELLAR
    for x, y, w, h in ((8, 10, 70, 40), (84, 6, 66, 44), (20, 56, 60, 44), (86, 58, 62, 42)):
        tone = shade["stone"] if rng.random() < 0.5 else shade["stone_light"]
        paint.soft_shape(body, lambda d, b=(x, y, x + w, y + h): d.rounded_rectangle(b, 8, fill=255), tone, blur=1)
    crack = [(40, 8), (52, 34), (46, 58), (70, 80), (64, 104)]
    paint.soft_shape(body, lambda d: d.line(crack, fill=255, width=3), shade["stone_dark"], blur=0.5)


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


WORLD_CUTOUTS = {  # picture: size, drawing
    "shore/shore_flowers.png": ((200, 130), shore_flowers),
    "shore/shore_chest.png": ((180, 130), shore_chest),
    "shore/driftwood.png": ((262, 64), driftwood),
    "shore/ship_wheel.png": ((140, 140), ship_wheel),
    "shore/crab.png": ((72, 48), crab),
    "shore/butterfly_dir135.png": ((32, 28), butterfly(-45)),
    "shore/butterfly_dir045.png": ((32, 28), butterfly(45)),
    "cellar/cellar_lantern.png": ((60, 90), cellar_lantern),
    "cellar/cellar_door.png": ((222, 362), cellar_door(False)),
    "cellar/cellar_door_open.png": ((82, 362), cellar_door(True)),
    "cellar/cellar_arrow_back.png": ((84, 64), cellar_arrow_back),
    "cellar/cellar_wall_stones.png": ((160, 110), cellar_wall_stones),
    "chest/chest_lid.png": ((400, 142), chest_lid),
}


# The flash of a lightning, drawn additively over a background: pale blue,
# strongest at the top where the sky would be.
def lightning_flash():
    return paint.vertical_gradient((1366, 1024), [(0.0, (190, 205, 255)), (0.6, (120, 130, 170)),
                                                  (1.0, (60, 64, 90))])


def write_world_pictures(data):
    folder = os.path.join(data, "images", "worlds")
    paint.save_png(lightning_flash(), os.path.join(folder, "common", "lightning_flash.png"))
    write_jpeg(os.path.join(folder, "shore", "shore_background.jpg"), picture_bytes(shore_background()))
    write_jpeg(os.path.join(folder, "cellar", "cellar_background.jpg"), picture_bytes(cellar_background()))
    write_jpeg(os.path.join(folder, "chest", "chest_inside.jpg"), picture_bytes(chest_inside()))
    paint.save_png(rain_over_sea(), os.path.join(folder, "shore", "rain_sea.png"))
    write(os.path.join(folder, "shore", "rain_ring.png"), png_bytes(32, 16, rain_ring))
    for name, (size, draw) in sorted(WORLD_CUTOUTS.items()):
        paint.save_png(cutout(size, draw, seed=len(name)), os.path.join(folder, name))


# --- The hidden-object scenes: the attic (list scene), the shelf (reverse
# scene) and the garden (silhouette scene), and the ways into them. The items
# themselves are the item pictures and their silhouettes.

ATTIC = {"beam": (92, 60, 40), "board": (138, 98, 62), "board_dark": (84, 56, 36), "dust": (236, 214, 170)}


def attic_background():
    """A loft under the roof: sloping beams, a floor of boards, a dormer's
    light, a chest of drawers where the red items wait."""
    size = (WORLD_W, WORLD_H)
    scene = paint.textured(size, ATTIC["board_dark"], ATTIC["board"], seed=31, cell=32, octaves=3, contrast=0.6)
    for y in range(560, WORLD_H, 48):  # floor boards
        paint.soft_shape(scene, lambda d, y=y: d.line([(0, y), (WORLD_W, y)], fill=255, width=3), ATTIC["beam"],
                         blur=1, opacity=0.8)
    for x0, x1 in ((0, 560), (WORLD_W, 806)):  # the roof's slopes
        paint.soft_shape(scene, lambda d, x0=x0, x1=x1: d.polygon([(x0, 0), (x1, 0), (x0, 520)], fill=255),
                         ATTIC["beam"], blur=2, opacity=0.85)
    for x in range(80, WORLD_W, 220):  # rafters
        paint.soft_shape(scene, lambda d, x=x: d.rectangle((x, 0, x + 26, 540), fill=255), ATTIC["board_dark"],
                         blur=1, opacity=0.9)
    paint.soft_shape(scene, lambda d: d.rectangle((600, 80, 766, 300), fill=255), ATTIC["dust"], blur=3)
    paint.glow(scene, (683, 400), 420, ATTIC["dust"], 0.45)
    # The chest of drawers at the right, its top drawer drawn by the scene.
    paint.soft_shape(scene, lambda d: d.rectangle((1010, 560, 1300, 900), fill=255), ATTIC["beam"], blur=1)
    for y in (700, 800):
        paint.soft_shape(scene, lambda d, y=y: d.rectangle((1030, y, 1280, y + 80), fill=255), ATTIC["board"],
                         blur=1)
    paint.vignette(scene, 0.6)
    return scene


def attic_drawer(body, rng):
    """The chest's top drawer, closed, with its brass knob."""
    paint.soft_shape(body, lambda d: d.rectangle((6, 6, 256, 110), fill=255), ATTIC["board"], blur=0.6)
    paint.soft_shape(body, lambda d: d.rectangle((6, 6, 256, 110), outline=255, width=4), ATTIC["board_dark"],
                     blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((118, 46, 144, 72), fill=255), paint.UI["gold"], blur=0.5)


def attic_hatch(body, rng):
    """A hatch in the headland's rock with a ladder's top rung."""
    paint.soft_shape(body, lambda d: d.rounded_rectangle((6, 6, 154, 104), 12, fill=255), ATTIC["board_dark"],
                     blur=0.6)
    for x in range(26, 150, 30):
        paint.soft_shape(body, lambda d, x=x: d.line([(x, 12), (x, 98)], fill=255, width=3), ATTIC["beam"], blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((70, 46, 90, 66), fill=255), paint.UI["gold"], blur=0.5)


def shelf_background():
    """The cellar's cabinet opened wide: three shelves of dark wood where the
    bar's items go back to their places."""
    size = (WORLD_W, WORLD_H)
    shade = paint.CELLAR
    scene = paint.textured(size, paint.UI["wood_dark"], shade["wood"], seed=41, cell=28, octaves=3, contrast=0.55)
    for y in (300, 540, 780):  # the shelves' boards and their shadows
        paint.soft_shape(scene, lambda d, y=y: d.rectangle((80, y + 14, 1286, y + 40), fill=255), (20, 14, 10),
                         blur=8, opacity=0.6)
        paint.soft_shape(scene, lambda d, y=y: d.rectangle((80, y, 1286, y + 22), fill=255), paint.UI["wood_light"],
                         blur=1)
    for x in (60, 1286):  # the cabinet's sides
        paint.soft_shape(scene, lambda d, x=x: d.rectangle((x, 0, x + 20, WORLD_H), fill=255), paint.UI["wood_dark"],
                         blur=1)
    paint.glow(scene, (683, 300), 520, shade["lamp_glow"], 0.4)
    paint.vignette(scene, 0.6)
    return scene


def garden_background():
    """A walled garden at dusk: grass, a gravel path and seven dug beds."""
    size = (WORLD_W, WORLD_H)
    scene = paint.vertical_gradient(size, [(0.0, (40, 36, 84)), (0.3, (120, 80, 120)), (0.36, (64, 96, 60)),
                                           (1.0, (36, 70, 40))])
    paint.soft_shape(scene, lambda d: d.rectangle((0, 250, WORLD_W, 330), fill=255), (120, 96, 86), blur=2)
    paint.soft_shape(scene, lambda d: d.polygon([(600, 1024), (766, 1024), (700, 360), (666, 360)], fill=255),
                     (170, 150, 120), blur=3, opacity=0.8)
    paint.glow(scene, (683, 200), 500, (255, 200, 150), 0.3)
    paint.vignette(scene, 0.55)
    return scene


def cellar_cabinet(body, rng):
    """A tall cabinet with two doors ajar."""
    paint.soft_shape(body, lambda d: d.rectangle((6, 6, 134, 214), fill=255), paint.UI["wood"], blur=0.6)
    for x in (10, 72):
        paint.soft_shape(body, lambda d, x=x: d.rectangle((x, 12, x + 58, 208), outline=255, width=4),
                         paint.UI["wood_dark"], blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((60, 100, 80, 120), fill=255), paint.UI["gold"], blur=0.5)


def garden_gate(body, rng):
    """An iron gate in an arch of hedge."""
    paint.soft_shape(body, lambda d: d.rounded_rectangle((6, 6, 134, 174), 60, fill=255), (52, 88, 48), blur=1)
    for x in range(30, 120, 18):
        paint.soft_shape(body, lambda d, x=x: d.line([(x, 50), (x, 172)], fill=255, width=4), (30, 30, 36), blur=0.5)
    paint.soft_shape(body, lambda d: d.arc((24, 24, 116, 100), 180, 360, fill=255, width=4), (30, 30, 36), blur=0.5)


def garden_bed(body, rng):
    """A small dug bed of dark earth."""
    paint.soft_shape(body, lambda d: d.ellipse((6, 10, 134, 74), fill=255), (70, 48, 30), blur=1.5)
    for _ in range(20):
        x, y = rng.uniform(20, 120), rng.uniform(20, 64)
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x, y, x + 5, y + 3), fill=255), (110, 80, 52), blur=0.5)


# The garden's objects, each with its bed's planted look.
GARDEN_OBJECTS = ("apple", "mushroom", "rose", "leaf", "chestnut", "umbrella", "owl")
BED_SIZE = (140, 84)
PLANTED_SIZE = (140, 164)  # the bed at the bottom, the plant above it
PLANT = {"stem": (64, 120, 52), "leaf": (88, 150, 64), "petal": (238, 176, 196), "heart": (246, 214, 110)}


def garden_bed_planted(name):
    """The drawing of a bed once its object is delivered: the object grown out
    of the earth on a green stem among a few blossoms, the bare bed below."""
    code = dict(ITEMS)[name]

    def draw(body, rng):
        bed = Image.new("RGBA", BED_SIZE, (0, 0, 0, 0))
        garden_bed(bed, rng)
        top = PLANTED_SIZE[1] - BED_SIZE[1]
        body.alpha_composite(bed, (0, top))
        paint.soft_shape(body, lambda d: d.line([(70, top + 36), (70, 62)], fill=255, width=5), PLANT["stem"],
                         blur=0.6)
        for box in ((40, top + 6, 70, top + 20), (70, top - 8, 100, top + 6)):
            paint.soft_shape(body, lambda d, box=box: d.ellipse(box, fill=255), PLANT["leaf"], blur=0.6)
        for x, y in ((24, top + 30), (112, top + 26), (44, top + 50), (98, top + 52)):
            for dx, dy in ((-4, 0), (4, 0), (0, -4), (0, 4)):
                paint.soft_shape(body, lambda d, x=x + dx, y=y + dy: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                                 PLANT["petal"], blur=0.5)
            paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 3, y - 3, x + 3, y + 3), fill=255),
                             PLANT["heart"], blur=0.4)
        glyph = painted(emoji(code, 68))
        body.alpha_composite(glyph, ((PLANTED_SIZE[0] - glyph.width) // 2, max(0, 70 - glyph.height)))

    return draw


HIDDEN_OBJECT_CUTOUTS = {  # picture: size, drawing
    "attic/attic_drawer.png": ((262, 116), attic_drawer),
    "shore/attic_hatch.png": ((160, 110), attic_hatch),
    "cellar/cellar_cabinet.png": ((140, 220), cellar_cabinet),
    "shore/garden_gate.png": ((140, 180), garden_gate),
    "garden/garden_bed.png": (BED_SIZE, garden_bed),
}
HIDDEN_OBJECT_CUTOUTS.update({"garden/garden_bed_%s_planted.png" % name: (PLANTED_SIZE, garden_bed_planted(name))
                              for name in GARDEN_OBJECTS})


def write_hidden_object_scene_pictures(data):
    folder = os.path.join(data, "images", "worlds")
    write_jpeg(os.path.join(folder, "attic", "attic_background.jpg"), picture_bytes(attic_background()))
    write_jpeg(os.path.join(folder, "shelf", "shelf_background.jpg"), picture_bytes(shelf_background()))
    write_jpeg(os.path.join(folder, "garden", "garden_background.jpg"), picture_bytes(garden_background()))
    for name, (size, draw) in sorted(HIDDEN_OBJECT_CUTOUTS.items()):
        paint.save_png(cutout(size, draw, seed=len(name)), os.path.join(folder, name))


# --- The mini-game "tiles": four stone tiles that together show a sun when
# each stands upright, in a carved frame on a dark table, and the panel in
# the cellar wall that leads to it.

TILE = 200
TILE_GAP = 10
TILES_LEFT, TILES_TOP = 478, 257  # the top-left tile on the screen


def tiles_emblem():
    """The sun over all four tiles, a sea horizon below it: each quarter
    looks wrong turned."""
    span = 2 * TILE + TILE_GAP
    emblem = Image.new("RGBA", (span, span), (0, 0, 0, 0))
    centre = span / 2
    sky = paint.vertical_gradient((span, span), [(0.0, (40, 70, 130)), (0.62, (230, 150, 90)), (0.63, (30, 60, 100)),
                                                  (1.0, (20, 40, 70))])
    emblem.alpha_composite(sky)
    for k in range(12):
        a = math.radians(k * 30 + 15)
        tip = (centre + 180 * math.cos(a), centre - 40 + 180 * math.sin(a))
        paint.soft_shape(emblem, lambda d, tip=tip: d.line([(centre, centre - 40), tip], fill=255, width=12),
                         paint.UI["gold"], blur=1, opacity=0.8)
    paint.soft_shape(emblem, lambda d: d.ellipse((centre - 90, centre - 130, centre + 90, centre + 50), fill=255),
                     (255, 214, 90), blur=1)
    return emblem


def tile_picture(column, row):
    emblem = tiles_emblem()
    left, top = column * (TILE + TILE_GAP), row * (TILE + TILE_GAP)
    face = emblem.crop((left, top, left + TILE, top + TILE))
    mask = paint.shape_mask((TILE, TILE), lambda d: d.rounded_rectangle((2, 2, TILE - 3, TILE - 3), 14, fill=255),
                            blur=0.8)
    tile = Image.new("RGBA", (TILE, TILE), (0, 0, 0, 0))
    tile.paste(face, (0, 0), mask)
    paint.soft_shape(tile, lambda d: d.rounded_rectangle((2, 2, TILE - 3, TILE - 3), 14, outline=255, width=6),
                     paint.CELLAR["stone_light"], blur=0.6)
    return tile


def tiles_background():
    """A dark table under a lamp, the frame the tiles lie in carved into it."""
    shade = paint.CELLAR
    size = (WORLD_W, WORLD_H)
    scene = paint.textured(size, (34, 24, 20), shade["wood"], seed=21, cell=48, octaves=3, contrast=0.5)
    span = 2 * TILE + TILE_GAP
    frame = (TILES_LEFT - 24, TILES_TOP - 24, TILES_LEFT + span + 23, TILES_TOP + span + 23)
    paint.soft_shape(scene, lambda d: d.rounded_rectangle(frame, 24, fill=255), shade["stone"], blur=2)
    inner = (TILES_LEFT - 8, TILES_TOP - 8, TILES_LEFT + span + 7, TILES_TOP + span + 7)
    paint.soft_shape(scene, lambda d: d.rounded_rectangle(inner, 16, fill=255), shade["stone_dark"], blur=2)
    paint.glow(scene, (683, 380), 560, shade["lamp_glow"], 0.5)
    paint.vignette(scene, 0.6)
    return scene.convert("RGB")


def tiles_entry(body, rng):
    """The panel in the cellar wall: the four tiles in small, jumbled."""
    paint.soft_shape(body, lambda d: d.rounded_rectangle((4, 4, 115, 115), 10, fill=255), paint.CELLAR["stone_light"],
                     blur=0.8)
    for column, row, turn in ((0, 0, 90), (1, 0, 180), (0, 1, 270), (1, 1, 90)):
        small = tile_picture(column, row).rotate(turn).resize((50, 50), Image.LANCZOS)
        body.alpha_composite(small, (8 + column * 54, 8 + row * 54))


def write_tiles_pictures(data):
    folder = os.path.join(data, "images", "worlds", "tiles")
    write_jpeg(os.path.join(folder, "tiles_background.jpg"), picture_bytes(tiles_background()))
    for number, (column, row) in enumerate(((0, 0), (1, 0), (0, 1), (1, 1)), start=1):
        paint.save_png(tile_picture(column, row), os.path.join(folder, "tile_%d.png" % number))
    paint.save_png(cutout((120, 120), tiles_entry), os.path.join(data, "images", "worlds", "cellar", "tiles_entry.png"))


# --- The ability and the journal (maps/ability_transformations.xml,
# models/ability_world_*.model, models/wishing_well.model,
# models/glyph_wall.model): the music sheet the ability raises over the
# cellar with the three signs of the glyph wall, the shore's wishing well
# that takes the coins, and the cellar's wall of glyphs.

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


def glyph_wall(body, rng):
    """A dark slab in the wall carved with the three signs."""
    shade = paint.CELLAR
    paint.soft_shape(body, lambda d: d.rounded_rectangle((8, 8, 192, 232), 10, fill=255), shade["stone_dark"], blur=1)
    paint.soft_shape(body, lambda d: d.rounded_rectangle((18, 18, 182, 222), 8, outline=255, width=3),
                     shade["stone"], blur=0.6)
    for k, (x, y) in enumerate(((64, 28), (64, 92), (64, 156)), start=1):
        sign = Image.new("RGBA", (72, 72), (0, 0, 0, 0))
        glyph(k)(sign, rng)
        body.alpha_composite(sign.resize((60, 60), Image.LANCZOS), (x + 6, y))


ABILITY_BOOK_CUTOUTS = {  # picture: size, drawing
    "ability/ability_sheet.png": ((460, 260), ability_sheet),
    "ability/cellar_ability_sign1.png": ((72, 72), glyph(1)),
    "ability/cellar_ability_sign2.png": ((72, 72), glyph(2)),
    "ability/cellar_ability_sign3.png": ((72, 72), glyph(3)),
    "shore/wishing_well.png": ((170, 190), wishing_well),
    "cellar/glyph_wall.png": ((200, 240), glyph_wall),
}


def write_ability_and_book_pictures(data):
    folder = os.path.join(data, "images", "worlds")
    for name, (size, draw) in sorted(ABILITY_BOOK_CUTOUTS.items()):
        paint.save_png(cutout(size, draw, seed=len(name)), os.path.join(folder, name))


def picture_bytes(picture):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "p.png")
        paint.save_png(picture, path)
        with open(path, "rb") as f:
            return f.read()


# --- The loading screens and the in-game dialogs (gui/loading_screen_*.gui,
# gui/dialog*.gui, loadingscreen_logos.xml).

LOADING_GROOVE = (20, 14, 10)
LOADING_BAR = (232, 176, 64)
DIALOG_FILL = paint.UI["parchment"]


def loading_background():
    size = (SPLASH_W, SPLASH_H)
    shade = paint.MENU
    ground = paint.vertical_gradient(size, [(0.0, shade["deep"]), (0.75, shade["blue"]), (1.0, shade["deep"])])
    paint.glow(ground, (683, 420), 520, shade["light"], 0.35)
    paint.vignette(ground, 0.5)
    # The groove round the indicator (383, 865, 600 x 24 on the screen).
    paint.soft_shape(ground, lambda d: d.rectangle((375, 857, 991, 896), fill=255), paint.UI["wood_dark"])
    paint.soft_shape(ground, lambda d: d.rectangle((378, 860, 988, 893), fill=255), paint.UI["gold_dark"])
    paint.soft_shape(ground, lambda d: d.rectangle((381, 863, 985, 890), fill=255), LOADING_GROOVE)
    return ground.convert("RGB")


def loading_border():
    strip = paint.vertical_gradient((16, 854), [(0.0, paint.UI["wood"]), (1.0, paint.UI["wood_dark"])])
    paint.soft_shape(strip, lambda d: d.line((11, 0, 11, 853), fill=255, width=2), paint.UI["gold"])
    return strip


def window_border(size):
    horizontal = size[0] > size[1]
    stops = [(0.0, paint.UI["wood"]), (1.0, paint.UI["wood_dark"])]
    strip = paint.vertical_gradient(size, stops)
    line = (0, 11, size[0] - 1, 11) if horizontal else (11, 0, 11, size[1] - 1)
    paint.soft_shape(strip, lambda d: d.line(line, fill=255, width=2), paint.UI["gold"])
    return strip


def loading_indicator():
    bar = paint.flat((600, 24), LOADING_BAR)
    paint.soft_shape(bar, lambda d: d.rectangle((0, 0, 599, 23), outline=255, width=1), paint.UI["wood_dark"])
    return bar


def framed_ground(size):
    ground = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.frame(ground, (0, 0, size[0] - 1, size[1] - 1), 14, 12, inner=DIALOG_FILL)
    return ground


def dialog_button(size):
    looks = Image.new("RGBA", (size[0], size[1] * 4), (0, 0, 0, 0))
    for look, wood in enumerate((paint.UI["wood"], paint.UI["wood_light"], paint.UI["wood_dark"], (110, 104, 98))):
        face = Image.new("RGBA", size, (0, 0, 0, 0))
        paint.soft_shape(face, lambda d: d.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), 10, fill=255),
                         paint.UI["gold"])
        paint.soft_shape(face, lambda d: d.rounded_rectangle((2, 2, size[0] - 3, size[1] - 3), 8, fill=255), wood)
        looks.alpha_composite(face, (0, look * size[1]))
    return looks


def write_interface_pictures(data):
    images = os.path.join(data, "images")
    background = loading_background()
    if background.getpixel((683, 877)) != LOADING_GROOVE:
        sys.exit("loading_background: the groove is not flat")
    paint.save_png(background, os.path.join(images, "loading_background.png"))
    paint.save_png(loading_border(), os.path.join(images, "loading_border.png"))
    paint.save_png(loading_indicator(), os.path.join(images, "loading_indicator.png"))
    logo = studio_card().crop((543, 190, 823, 470)).resize((140, 140), Image.LANCZOS).convert("RGBA")
    # Round: the emblem's ring without the card's ground.
    logo.putalpha(paint.shape_mask((140, 140), lambda d: d.ellipse((4, 4, 135, 135), fill=255), blur=0.8))
    paint.save_png(logo, os.path.join(images, "loading_logo.png"))
    for name, size in (("dialog_small", (770, 347)), ("dialog_menu", (490, 470)), ("dialog_tall", (529, 790))):
        paint.save_png(framed_ground(size), os.path.join(images, name + ".png"))
    paint.save_png(dialog_button((160, 48)), os.path.join(images, "dialog_button.png"))
    paint.save_png(dialog_button((280, 52)), os.path.join(images, "dialog_wide_button.png"))
    paint.save_png(window_border((544, 16)), os.path.join(images, "window_border_h.png"))
    paint.save_png(window_border((16, 544)), os.path.join(images, "window_border_v.png"))
    paint.save_png(dialog_button((40, 40)), os.path.join(images, "window_close_button.png"))
    bar = paint.flat((300, 12), paint.UI["wood_dark"])
    paint.soft_shape(bar, lambda d: d.rectangle((0, 0, 299, 11), outline=255, width=1), paint.UI["gold_dark"])
    paint.save_png(bar, os.path.join(images, "dialog_bar.png"))
    paint.save_png(paint.flat((420, 4), paint.UI["gold_dark"]), os.path.join(images, "dialog_line.png"))



# --- The HUD (gui/gui.gui): the panels' grounds, the wooden buttons, the hint
# light and the bars that fill.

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


def write_hud_pictures(data):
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


# --- The menu world's pictures (models/menu_*.model): the bay behind the main
# menu, the lantern that pulses on its post and the gull that crosses.

MENU_WATER_TOP = 620
MENU_PROBES = {
    "menu_backdrop": ((300, 900), paint.MENU["blue"]),
    "menu_lantern": ((40, 46), paint.SHORE["sun"]),
}


def menu_backdrop():
    shade = paint.MENU
    size = (WORLD_W, WORLD_H)
    scene = paint.vertical_gradient(size, [(0.0, shade["deep"]), (MENU_WATER_TOP / float(WORLD_H), shade["light"]),
                                           (1.0, shade["light"])])
    paint.glow(scene, (980, 240), 260, shade["gold"], 0.35)
    paint.soft_shape(scene, lambda d: d.ellipse((940, 200, 1020, 280), fill=255), (246, 236, 206), blur=2)
    paint.soft_shape(scene, lambda d: d.polygon([(0, 560), (260, 500), (520, MENU_WATER_TOP + 2), (0, MENU_WATER_TOP + 2)],
                                                fill=255), shade["deep"], blur=1)
    paint.soft_shape(scene, lambda d: d.rectangle((0, MENU_WATER_TOP, WORLD_W, WORLD_H), fill=255), shade["blue"])
    rng = random.Random(11)
    for _ in range(40):  # the moon's path on the water, away from the probe
        y = MENU_WATER_TOP + 6 + rng.random() * 260
        x = 980 + rng.gauss(0, 20 + (y - MENU_WATER_TOP) * 0.3)
        w = 8 + rng.random() * 20
        paint.soft_shape(scene, lambda d, x=x, y=y, w=w: d.ellipse((x - w, y - 1.5, x + w, y + 1.5), fill=255),
                         shade["gold"], blur=1, opacity=0.6)
    return scene


def menu_lantern(body, rng):
    paint.soft_shape(body, lambda d: d.rectangle((36, 86, 44, 138), fill=255), paint.UI["wood_dark"])
    paint.glow(body, (40, 46), 40, paint.MENU["gold"], 0.6)
    paint.soft_shape(body, lambda d: d.rectangle((6, 10, 74, 86), outline=255, width=5), (40, 36, 36), blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((14, 16, 66, 76), fill=255), paint.SHORE["sun"])
    paint.soft_shape(body, lambda d: d.arc((20, 0, 60, 24), 180, 360, fill=255, width=4), (40, 36, 36), blur=0.5)


def menu_bird(body, rng):
    wings = [(2, 8), (14, 4), (24, 12), (34, 4), (46, 8), (34, 9), (24, 18), (14, 9)]
    paint.soft_shape(body, lambda d: d.polygon(wings, fill=255), (226, 228, 236), blur=0.6)


def write_menu_world_pictures(data):
    folder = os.path.join(data, "images", "worlds", "menu")
    backdrop = menu_backdrop()
    lantern = cutout((80, 140), menu_lantern)
    for name, picture in (("menu_backdrop", backdrop), ("menu_lantern", lantern)):
        check_probes(picture, [MENU_PROBES[name]], name)
    write_jpeg(os.path.join(folder, "menu_backdrop.jpg"), picture_bytes(backdrop))
    paint.save_png(lantern, os.path.join(folder, "menu_lantern.png"))
    paint.save_png(cutout((48, 24), menu_bird), os.path.join(folder, "menu_bird.png"))


# --- The script's speech bubbles (gui/bubble.gui, gui/bubble_tutorial.gui).

BUBBLE_FILL = (246, 232, 196)
# name: (edge width, top, middle and bottom row heights, widest middle piece)
BUBBLE_SHEETS = {"bubble": (30, (12, 30, 12), 653), "bubble_tutorial": (16, (12, 30, 12), 200)}


def bubble_sheet(edge, rows, widest):
    """The rows of a bubble one below the other, each its left piece, its
    middle strip and its right piece; rounded where the bubble's corners are."""
    width, height = 2 * edge + widest, sum(rows)
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(sheet)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=10, fill=paint.rgba(paint.UI["wood_dark"]))
    draw.rounded_rectangle((2, 2, width - 3, height - 3), radius=8, fill=paint.rgba(paint.UI["gold"]))
    draw.rounded_rectangle((3, 3, width - 4, height - 4), radius=7, fill=paint.rgba(BUBBLE_FILL))
    return sheet


def bubble_click():
    """A gold disc with a dark dot: the bubble waits for a click."""
    click = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
    draw = ImageDraw.Draw(click)
    draw.ellipse((0, 0, 19, 19), fill=paint.rgba(paint.UI["wood_dark"]))
    draw.ellipse((2, 2, 17, 17), fill=paint.rgba(paint.UI["gold"]))
    draw.ellipse((7, 7, 12, 12), fill=paint.rgba(paint.UI["wood_dark"]))
    return click


def write_bubble_pictures(data):
    folder = os.path.join(data, "images", "bubble")
    for name, (edge, rows, widest) in BUBBLE_SHEETS.items():
        sheet = bubble_sheet(edge, rows, widest)
        if sheet.getpixel((edge + 5, sum(rows) - 8))[:3] != BUBBLE_FILL:
            sys.exit("%s: the bottom row's middle is not the fill" % name)
        paint.save_png(sheet, os.path.join(folder, name + ".png"))
    paint.save_png(bubble_click(), os.path.join(folder, "click.png"))


# --- The journal book (gui/book.gui).

BOOK_MEDAL_GREEN = (62, 170, 84)
BOOK_MEDALS = [BOOK_MEDAL_GREEN, (196, 200, 208), (236, 186, 64)]
BOOK_TITLES = ["A page yet unwritten", "The Wishing Well", "The Glyph Wall", "Untold Story",
               "Untold Story", "Untold Story"]


def book_page():
    page = paint.flat((600, 700), paint.UI["wood_dark"])
    paint.frame(page, (0, 0, 599, 699), 14, 12, wood=paint.UI["wood"], inner=paint.UI["parchment"])
    return page


def book_cover():
    cover = paint.textured((500, 400), paint.UI["wood_dark"], paint.UI["wood"], seed=41)
    draw = ImageDraw.Draw(cover)
    draw.rectangle((0, 0, 499, 399), outline=paint.rgba(paint.UI["gold_dark"]), width=6)
    draw.ellipse((200, 150, 300, 250), outline=paint.rgba(paint.UI["gold"]), width=6)
    return cover


def book_medals():
    sheet = Image.new("RGBA", (600, 100), (0, 0, 0, 0))
    draw = ImageDraw.Draw(sheet)
    for i, colour in enumerate(BOOK_MEDALS):
        draw.ellipse((i * 100 + 6, 6, i * 100 + 93, 93), fill=paint.rgba(paint.UI["wood_dark"]))
        draw.ellipse((i * 100 + 10, 10, i * 100 + 89, 89), fill=paint.rgba(colour))
        draw.ellipse((300 + i * 100 + 10, 10, 300 + i * 100 + 89, 89), outline=paint.rgba(paint.UI["parchment_dark"]),
                     width=4)
    return sheet


def book_titles():
    sheet = Image.new("RGBA", (400, 60 * len(BOOK_TITLES)), (0, 0, 0, 0))
    for i, title in enumerate(BOOK_TITLES):
        row = Image.new("RGBA", (400, 60), (0, 0, 0, 0))
        paint.outlined_text(row, (200, 30), title, 30, paint.UI["ink"], paint.UI["parchment"], width=1, shadow=False)
        sheet.alpha_composite(row, (0, 60 * i))
    return sheet


def write_book_pictures(data):
    folder = os.path.join(data, "images", "book")
    page = book_page()
    paint.save_opaque_png(page, os.path.join(folder, "book_page_left.png"))
    paint.save_opaque_png(page.transpose(Image.FLIP_LEFT_RIGHT), os.path.join(folder, "book_page_right.png"))
    paint.save_opaque_png(book_cover(), os.path.join(folder, "book_cover.png"))
    fore = paint.flat((600, 285), paint.UI["wood_dark"])
    paint.frame(fore, (0, 0, 599, 284), 8, 8, wood=paint.UI["wood"], inner=paint.UI["wood_dark"])
    paint.save_opaque_png(fore, os.path.join(folder, "book_page_fore.png"))
    medals = book_medals()
    if medals.getpixel((50, 50))[:3] != BOOK_MEDAL_GREEN:
        sys.exit("book_medals: the green medal's centre is not its colour")
    paint.save_png(medals, os.path.join(folder, "book_medals.png"))
    paint.save_png(book_titles(), os.path.join(folder, "book_titles.png"))


# --- The map dialog (gui/map.gui, gui/map_ce.gui): a chart of the bay with
# the shore and the cellar, the markers of a location, the travel buttons and
# the legend.

MAP_VISITED = (62, 150, 84)
MAP_SEA = (150, 178, 170)
# Where the locations lie on the chart (the layouts place the markers there).
MAP_PLACES = {"shore": (430, 560), "cellar": (940, 330)}


def map_chart():
    """The bay drawn in ink on parchment: sea, the coast, a headland, the
    cellar's ruin, a compass and the title."""
    size = (1366, 854)
    chart = paint.textured(size, paint.UI["parchment_dark"], paint.UI["parchment"], seed=61, cell=64, octaves=2,
                           contrast=0.5).convert("RGBA")
    coast = [(0, 420), (220, 470), (380, 610), (560, 640), (760, 560), (900, 420), (1100, 380), (1366, 300),
             (1366, 854), (0, 854)]
    sea = [(0, 0), (1366, 0), (1366, 300), (1100, 380), (900, 420), (760, 560), (560, 640), (380, 610),
           (220, 470), (0, 420)]
    paint.soft_shape(chart, lambda d: d.polygon(sea, fill=255), MAP_SEA, blur=2, opacity=0.8)
    paint.soft_shape(chart, lambda d: d.line(coast[:8], fill=255, width=4, joint="curve"), paint.UI["ink"], blur=0.6)
    for step in range(1, 4):
        shifted = [(x, y - 18 * step) for x, y in coast[:8]]
        paint.soft_shape(chart, lambda d, line=shifted: d.line(line, fill=255, width=1), paint.UI["ink"], blur=0.4,
                         opacity=0.35)
    paint.soft_shape(chart, lambda d: d.polygon([(1100, 380), (1220, 520), (1366, 560), (1366, 300)], fill=255),
                     paint.UI["parchment_dark"], blur=1)
    cellar_x, cellar_y = MAP_PLACES["cellar"]
    paint.soft_shape(chart, lambda d: d.rectangle((cellar_x - 26, cellar_y - 8, cellar_x + 26, cellar_y + 24),
                                                   outline=255, width=3), paint.UI["ink"], blur=0.5)
    paint.soft_shape(chart, lambda d: d.polygon([(cellar_x - 32, cellar_y - 6), (cellar_x, cellar_y - 30),
                                                 (cellar_x + 32, cellar_y - 6)], outline=255, width=3),
                     paint.UI["ink"], blur=0.5)
    compass = (1180, 140)
    for angle in range(0, 360, 45):
        reach = 70 if angle % 90 == 0 else 40
        tip = (compass[0] + reach * math.sin(math.radians(angle)), compass[1] - reach * math.cos(math.radians(angle)))
        paint.soft_shape(chart, lambda d, tip=tip: d.line((compass, tip), fill=255, width=3), paint.UI["ink"],
                         blur=0.5)
    paint.gold_text(chart, (420, 70), "The Bay of Emberhollow", 44)
    paint.vignette(chart, 0.35, paint.UI["wood_dark"])
    return chart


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


def map_legend():
    legend = Image.new("RGBA", (300, 210), (0, 0, 0, 0))
    paint.frame(legend, (0, 0, 299, 209), 12, 10, inner=paint.UI["parchment"])
    rows = [(map_you_are_here().resize((24, 36), Image.LANCZOS), "You are here"),
            (map_visited().resize((32, 32), Image.LANCZOS), "Visited"),
            (map_objectives().resize((32, 32), Image.LANCZOS), "Something to do"),
            (map_locked().resize((32, 32), Image.LANCZOS), "Locked")]
    for i, (icon, label) in enumerate(rows):
        y = 22 + i * 44
        legend.alpha_composite(icon, (40 - icon.size[0] // 2, y + 16 - icon.size[1] // 2))
        ImageDraw.Draw(legend).text((70, y + 16), label, font=paint.font(20), fill=paint.rgba(paint.UI["ink"]),
                                    anchor="lm")
    return legend


def map_close_button():
    looks = dialog_button((48, 48))
    for look in range(4):
        top = look * 48
        paint.soft_shape(looks, lambda d, t=top: d.line((14, t + 14, 33, t + 33), fill=255, width=5),
                         paint.UI["parchment"], blur=0.4)
        paint.soft_shape(looks, lambda d, t=top: d.line((33, t + 14, 14, t + 33), fill=255, width=5),
                         paint.UI["parchment"], blur=0.4)
    return looks


def write_map_pictures(data):
    folder = os.path.join(data, "images", "map")
    chart = map_chart()
    paint.save_opaque_png(chart.crop((0, 0, 683, 854)), os.path.join(folder, "map_background_p1.png"))
    paint.save_opaque_png(chart.crop((683, 0, 1366, 854)), os.path.join(folder, "map_background_p2.png"))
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
    for name in MAP_PLACES:
        with Image.open(os.path.join(worlds, name, name + "_background.jpg")) as view:
            paint.save_png(map_screen(view), os.path.join(folder, "map_screen_%s.png" % name))
    paint.save_png(map_legend(), os.path.join(folder, "map_legend.png"))
    paint.save_png(map_close_button(), os.path.join(folder, "map_close_button.png"))


# --- The demo's intro cut-scene (cutscenes_demo/cutscene_00_*, gui/cutscene.gui):
# a dawn shore for stage 1, a harbour at dusk for stage 2, the boat that
# crosses both, and the dark frame around the stage with its skip button.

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


def cutscene_stage(sky, sea):
    size = (WORLD_W, WORLD_H)
    scene = paint.vertical_gradient(size, [(0.0, sky), (0.55, sky), (0.6, sea), (1.0, sea)])
    paint.glow(scene, (1000, 520), 200, (255, 240, 200), 0.25)
    return scene


def cutscene_boat(body, rng):
    paint.soft_shape(body, lambda d: d.polygon([(4, 60), (156, 60), (132, 88), (28, 88)], fill=255), paint.UI["wood_dark"])
    paint.soft_shape(body, lambda d: d.polygon([(80, 6), (80, 56), (130, 56)], fill=255), (236, 230, 214), blur=0.5)


def cutscene_corner(body, rng):
    paint.soft_shape(body, lambda d: d.ellipse((8, 8, 40, 40), outline=255, width=4), paint.MENU["gold"], blur=0.5)


def write_cutscene_pictures(data):
    folder = os.path.join(data, "images", "cutscenes", "demo")
    stages = {"cutscene_00_stage_01": cutscene_stage((236, 168, 112), (60, 96, 140)),
              "cutscene_00_stage_02": cutscene_stage((70, 52, 96), (24, 36, 70))}
    for name, picture in stages.items():
        check_probes(picture, [CUTSCENE_PROBES[name]], name)
        write_jpeg(os.path.join(folder, name + ".jpg"), picture_bytes(picture))
    paint.save_png(cutout((160, 96), cutscene_boat), os.path.join(folder, "cutscene_00_boat.png"))
    for name, size in CUTSCENE_FRAME_PIECES.items():
        if name == "frame_corner":
            paint.save_png(cutout(size, cutscene_corner), os.path.join(folder, name + ".png"))
        else:
            paint.save_opaque_png(paint.flat(size, CUTSCENE_FRAME), os.path.join(folder, name + ".png"))


# --- The slide-in notices (gui/slippers.gui) and the ability's phases over
# its HUD buttons (gui/gui.gui): a parchment card in four looks, the trophy's
# picture, and three strips of eight frames. SLIPPER_PROBE is the flat patch
# the slipper read-back test finds in the card's normal look.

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


def write_slipper_and_ability_pictures(data):
    hud = os.path.join(data, "images", "hud")
    paint.save_png(slipper_card(), os.path.join(hud, "slipper.png"))
    trophy, _ = item_layers(0x1F3C6)
    paint.save_png(trophy, os.path.join(hud, "slipper_trophy.png"))
    for name, draw in (("ability_charge", ability_charge), ("ability_activate", ability_activate),
                       ("ability_use", ability_use)):
        paint.save_png(ability_strip(draw), os.path.join(hud, name + ".png"))
# --- The achievements page (gui/dialog_trophy.gui): its ground in two halves
# and the trophies' icons, plain and achieved.

# The trophies in the order of trophy.xml, with the letter on their icon.
TROPHY_ICONS = [("gatherer", "G"), ("never_boring", "N"), ("smart_adventurer", "S"), ("cartographer_guru", "C"),
                ("dragon_collector", "D"), ("musician_ace", "M")]
TROPHY_ICON = 88
TROPHY_CORE_PROBE = (44, 30)
TROPHY_CORES = {"plain": paint.UI["parchment_dark"], "achieved": paint.UI["gold"]}


def full_page(title):
    """A full-screen framed parchment with a gold title, cut into two halves."""
    page = paint.flat((1366, 854), paint.UI["wood_dark"])
    paint.frame(page, (0, 0, 1365, 853), 24, 20, inner=paint.UI["parchment"])
    paint.gold_text(page, (683, 56), title, 44)
    return page.crop((0, 0, 683, 854)), page.crop((683, 0, 1366, 854))


def trophy_icon(letter, achieved):
    icon = Image.new("RGBA", (TROPHY_ICON, TROPHY_ICON), (0, 0, 0, 0))
    ring = paint.UI["gold_dark"] if achieved else paint.UI["wood_dark"]
    core = TROPHY_CORES["achieved" if achieved else "plain"]
    paint.soft_shape(icon, lambda d: d.ellipse((2, 2, 85, 85), fill=255), ring, blur=0.8)
    paint.soft_shape(icon, lambda d: d.ellipse((10, 10, 77, 77), fill=255), core, blur=0.8)
    paint.outlined_text(icon, (44, 62), letter, 22, paint.UI["ink"], core, width=1, shadow=False, bold=True)
    return icon


def write_trophy_pictures(data):
    folder = os.path.join(data, "images", "trophy")
    left, right = full_page("Achievements")
    paint.save_png(left, os.path.join(folder, "achievements_left.png"))
    paint.save_png(right, os.path.join(folder, "achievements_right.png"))
    sheet = Image.new("RGBA", (TROPHY_ICON * len(TROPHY_ICONS), TROPHY_ICON * 2), (0, 0, 0, 0))
    for column, (name, letter) in enumerate(TROPHY_ICONS):
        for row, achieved in enumerate((False, True)):
            icon = trophy_icon(letter, achieved)
            look = "achieved" if achieved else "plain"
            check_probes(icon, [(TROPHY_CORE_PROBE, TROPHY_CORES[look])], name + " " + look)
            sheet.alpha_composite(icon, (column * TROPHY_ICON, row * TROPHY_ICON))
    paint.save_png(sheet, os.path.join(folder, "trophy_icons.png"))


# --- The strategy guide (gui/strategy_guide.gui, strategy_guide/guide.xml):
# its ground, the dark ground behind a screenshot opened large, the
# thumbnails' frame, and the screenshots with their thumbnails.

GUIDE_SCREEN = (960, 600)
GUIDE_THUMBNAIL = (232, 145)
GUIDE_SCREENS = {"shore": shore_background, "attic": attic_background, "garden": garden_background,
                 "cellar": cellar_background}


def dark_page():
    page = paint.flat((1366, 854), paint.UI["wood_dark"])
    paint.frame(page, (0, 0, 1365, 853), 24, 20, inner=(20, 14, 10))
    return page.crop((0, 0, 683, 854)), page.crop((683, 0, 1366, 854))


def thumbnail_frame():
    width, height = GUIDE_THUMBNAIL[0] + 8, GUIDE_THUMBNAIL[1] + 8
    looks = Image.new("RGBA", (width, height * 4), (0, 0, 0, 0))
    for look, wood in enumerate((paint.UI["wood"], paint.UI["gold"], paint.UI["wood_dark"], (110, 104, 98))):
        face = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        paint.soft_shape(face, lambda d: d.rectangle((0, 0, width - 1, height - 1), outline=255, width=4), wood)
        looks.alpha_composite(face, (0, look * height))
    return looks


def guide_screen(background):
    """The part of a background the screen shows, 16 by 10, made smaller."""
    picture = background().convert("RGB")
    top = (picture.size[1] - 854) // 2
    return picture.crop((0, top, 1366, top + 854)).resize(GUIDE_SCREEN, Image.LANCZOS)


def write_guide_pictures(data):
    folder = os.path.join(data, "images", "strategy_guide")
    for name, halves in (("guide", full_page("Strategy Guide")), ("big", dark_page())):
        paint.save_png(halves[0], os.path.join(folder, name + "_left.png"))
        paint.save_png(halves[1], os.path.join(folder, name + "_right.png"))
    paint.save_png(thumbnail_frame(), os.path.join(folder, "thumbnail_frame.png"))
    guide = os.path.join(data, "strategy_guide")
    for name, background in sorted(GUIDE_SCREENS.items()):
        screen = guide_screen(background)
        write_jpeg(os.path.join(guide, "screens", name + ".jpg"), picture_bytes(screen))
        thumbnail = screen.resize(GUIDE_THUMBNAIL, Image.LANCZOS)
        write_jpeg(os.path.join(guide, "thumbnails", name + ".jpg"), picture_bytes(thumbnail))

# --- The main menu's difficulty screen and rate prompt (gui/mainmenu.gui,
# gui/mainmenu_rate_now_tablet.gui).

RATE_NOW_PAGES = [(30, 52, 110), (96, 44, 92), (22, 88, 96), (118, 76, 42), (44, 96, 58), (120, 40, 44)]


def menu_black_area():
    size = (640, 760)
    area = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.soft_shape(area, lambda d: d.rounded_rectangle((0, 0, 639, 759), 24, fill=255), paint.MENU["gold_dark"],
                     opacity=0.9)
    paint.soft_shape(area, lambda d: d.rounded_rectangle((3, 3, 636, 756), 22, fill=255), paint.MENU["deep"],
                     opacity=0.9)
    return area


def rate_now_page(number):
    size = (400, 250)
    colour = RATE_NOW_PAGES[number - 1]
    page = paint.vertical_gradient(size, [(0.0, paint.mix(colour, (255, 255, 255), 0.25)), (1.0, colour)])
    paint.glow(page, (200, 110), 150, paint.MENU["gold"], 0.35)
    paint.gold_text(page, (200, 125), str(number), 120)
    paint.vignette(page, 0.4)
    return page.convert("RGBA")


def write_menu_screen_pictures(data):
    folder = os.path.join(data, "images", "menu")
    paint.save_png(menu_black_area(), os.path.join(folder, "menu_black_area.png"))
    for number in range(1, 7):
        paint.save_png(rate_now_page(number), os.path.join(folder, "rate_now_page_%d.png" % number))
# --- The extras screens (gui/mainmenu.gui): the concept-art picture and the
# wallpaper of the demo, the picture that stands for the full game's others,
# the viewers' frame and arrows, the soundtrack player's buttons and the dark
# boxes behind text; and the wallpaper files themselves, below the home
# folder, in the wide and the 4:3 size.

EXTRAS_PICTURE = (880, 495)
WALLPAPER_SIZES = {"1366_768": (1366, 768), "1024_768": (1024, 768)}


def dark_box(size, alpha=190):
    box = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.soft_shape(box, lambda d: d.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), 14, fill=255),
                     (8, 8, 14), opacity=alpha / 255.0)
    paint.soft_shape(box, lambda d: d.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), 14, outline=255,
                                                        width=2), paint.UI["gold_dark"])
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


def write_extras_pictures(data, home):
    folder = os.path.join(data, "images", "extras")
    write_jpeg(os.path.join(folder, "concept_art_01.jpg"), picture_bytes(concept_sketch()))
    write_jpeg(os.path.join(folder, "wallpaper_01.jpg"), picture_bytes(wallpaper(EXTRAS_PICTURE)))
    write_jpeg(os.path.join(folder, "full_game.jpg"), picture_bytes(full_game_picture()))
    for name, size in (("black_area", (600, 110)), ("notice_area", (700, 300)), ("music_area", (900, 640))):
        paint.save_png(dark_box(size), os.path.join(folder, name + ".png"))
    paint.save_png(window_border((EXTRAS_PICTURE[0] + 32, 16)), os.path.join(folder, "border_h.png"))
    paint.save_png(window_border((16, EXTRAS_PICTURE[1])), os.path.join(folder, "border_v.png"))
    for name, sign in EXTRAS_SIGNS.items():
        paint.save_png(sign_button(sign), os.path.join(folder, name + ".png"))
    lighthouse = shore_card(titled=False).convert("RGB").resize((WORLD_W, WORLD_H), Image.LANCZOS)
    write_jpeg(os.path.join(data, "images", "worlds", "lighthouse", "lighthouse_background.jpg"),
               picture_bytes(lighthouse))
    for suffix, size in WALLPAPER_SIZES.items():
        write_jpeg(os.path.join(home, "wallpapers_en-us", "Emberhollow_Wistmere_01_%s.jpg" % suffix),
                   picture_bytes(wallpaper(size)))


if __name__ == "__main__":
    main()
