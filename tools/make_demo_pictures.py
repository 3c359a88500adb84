#!/usr/bin/python3
"""Draws the demo game's pictures and writes them below demo/data/:
    tools/make_demo_pictures.py [--quick] [home folder, default demo]
--quick writes the same pictures into bigger, quickly compressed PNGs.
Needs Pillow (python3-pil) and the colour emoji font (fonts-noto-color-emoji);
the drawing kit and the palettes are in tools/demo_paint.py, the PNG and
cursor files written by hand in tools/demo_files.py. A rerun writes
the same bytes: the noise is seeded and the PNGs carry no time stamps.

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
                          looks, one below the other, each with a parchment
                          cross (the journal closes with it too)
images/worlds/ability/ability_sheet.png, cellar_ability_sign1..3.png  the
                          ability's music sheet (a parchment with a staff,
                          460 x 260) and the three signs of the cellar's glyph
                          wall written on it (72 x 72)
images/worlds/shore/wishing_well.png, cellar/glyph_wall.png  the well that
                          takes the coins, and the wall of glyphs the ability
                          opens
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
                          that a found item leaves a change (ATTIC_LIT)
images/worlds/shore/attic_hatch.png  the loft hatch of the shore's boathouse
                          (painted into the shore's background with the
                          ladder up to it), which leads up to the attic
images/worlds/shore/shore_background.jpg, cellar/cellar_door.png,
cellar_door_open.png      the shore at dusk; at the beach's left a bank of
                          rock under grass, the cellar's stone doorway in its
                          face with dark steps going down, which the door's
                          closed leaf fills (the open leaf lies swung out
                          against the rock), and on its lower shoulder the
                          hedge of the garden gate with steps up from the
                          sand. The generator checks that the shore's world
                          and models place and size the door and the gate
                          where the bank is painted round them
                          (SHORE_DOOR_AT, SHORE_GATE_AT)
images/worlds/shelf/shelf_background.jpg, cellar/cellar_cabinet.png  the
                          reverse scene: the cellar's cabinet opened wide, and
                          the cabinet that leads to it
images/worlds/garden/garden_background.jpg, garden_bed.png,
shore/garden_gate.png     the silhouette scene: a walled garden at dusk (roses
                          on the wall, a lawn between flowering hedges, a
                          gravel path), a dug bed edged with stones, and the
                          gate in the shore's hedge that leads to it
images/worlds/garden/garden_bed_<object>_planted.png  a bed once its object
                          is delivered (GARDEN_OBJECTS: apple, mushroom, rose,
                          leaf, chestnut, umbrella, owl), 140 x 164: the bed
                          in bloom, foliage and flowers of its own colours
                          (GARDEN_BLOOM), the object grown on a stem above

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
                          water below the horizon is flat, with the board of
                          wood and parchment the menu screens stand on
                          (MENU_BOARD, gui/mainmenu.gui lays them out on it)
                          and the moon beside it, a lantern on a post
                          (80 x 140) with a flat glowing core, and a gull
                          (48 x 24); menu_lightning.png, the bay's flash,
                          leaves the board dark. Points a test reads back
                          from the window (picture x, y: colour, MENU_PROBES):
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
images/book/book_cover.png  the wooden cover over the story video, 500 x 180
images/book/book_page_fore.png  the left page's lower part (600 x 181, down
                          to the book's edge) drawn over the cover once it
                          has slid down
images/book/book_medals.png  the green, silver and gold medals on their
                          ribbons, then their empty places (their faded
                          shapes), 100 x 100 each in a row; a pixel test
                          reads the green medal's centre (50, 50), flat
                          above its star: (62, 170, 84) (BOOK_MEDAL_GREEN)
images/book/book_titles.png  the page titles, 400 x 60 each one below the
                          other: the locked page's, then stories 1 to 5

images/map/map_background_p1.png, map_background_p2.png  the map dialog's
                          chart of the bay (gui/map.gui, gui/map_ce.gui), its
                          left and right halves, 683 x 854 each: the shore on
                          its beach, the cellar drawn under the shore's land
                          (MAP_PLACES, where the layouts put the markers),
                          each location's name on a plate under its seal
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
                          the boat leaving the harbour at dawn for the fog and
                          coming back at dusk, the cottages' lamps lit
                          (1366 x 1024, flat sky at CUTSCENE_PROBES), and the
                          boat under sail (160 x 96)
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
                          per trophy of trophy.xml, each a plaque with the
                          thing it names (TROPHY_ICONS): the plain icon (a
                          wooden ring round a core (222, 198, 150), the thing
                          faded to sepia) above the achieved one (a gold ring
                          round a gold core (240, 198, 96), the thing in
                          colour); a pixel test reads the core at (44, 20),
                          flat above the thing (TROPHY_CORES)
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
images/menu/menu_black_area.png  the ground of the main menu's difficulty
                          screen and rate prompt, 640 x 800: parchment in a
                          wooden frame, laid over the menu's board
images/menu/rate_now_page_1.png .. rate_now_page_6.png  the rate prompt's six
                          pages, 400 x 250, each its own colour with its
                          number in gold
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
                          location, the same shore with its lighthouse

The JPEG is drawn as PNG and turned into a baseline JPEG by ImageMagick's
convert."""
import functools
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
    write_attic_pictures(data)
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
    (((160, 200), (11, 18, 40)), ((625, 380), (230, 217, 183)), ((1150, 740), (23, 39, 74))),
    (((160, 330), (72, 39, 76)), ((560, 640), (36, 91, 104)), ((480, 800), (148, 122, 85))),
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


def check_probes(picture, probes, name, reach=PROBE_REACH):
    """Each probe lies in a flat patch and has the colour the header gives:
    a test reads them back from the real window."""
    for (x, y), colour in probes:
        patch = picture.crop((x - reach, y - reach, x + reach + 1, y + reach + 1))
        seen = picture.getpixel((x, y))[:3]
        spread = max(high - low for low, high in patch.convert("RGB").getextrema())
        if spread > PROBE_SPREAD or seen != colour:
            sys.exit("%s: the probe at (%d, %d) is %s and spans %d around it; the header says %s"
                     % (name, x, y, seen, spread, colour))


def write_splash_pictures(data, shore):
    """images/splash_1.png and images/splash_2.png for splash_widescreens.xml:
    the studio presents, then the game's title."""
    for number, (card, probes) in enumerate(zip((studio_card(), shore), SPLASH_PROBES), 1):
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
    shore_bank(scene)
    shore_boathouse(scene)
    paint.vignette(scene, 0.4)
    return scene


BOATHOUSE_LEFT = 1110  # the boathouse stands from here to the right edge, over the water


def shore_boathouse(scene):
    """A boathouse on stilts at the water's edge, its gable against the sunset
    and a ladder up to its loft, whose hatch leads to the attic."""
    wood, dark, lit = (84, 58, 48), (44, 30, 30), (206, 128, 92)
    for x in range(BOATHOUSE_LEFT + 30, WORLD_W, 62):  # stilts in the water
        paint.soft_shape(scene, lambda d, x=x: d.rectangle((x, 590, x + 12, 660), fill=255), dark, blur=0.8)
    house = Image.new("RGBA", scene.size, (0, 0, 0, 0))
    left, peak = BOATHOUSE_LEFT + 10, (1255, 212)
    gable_y = lambda x: peak[1] + abs(x - peak[0]) * 126.0 / (peak[0] - left)
    body = [(left, 610), (left, gable_y(left)), peak, (WORLD_W + 40, gable_y(WORLD_W + 40)), (WORLD_W + 40, 610)]
    paint.soft_shape(house, lambda d: d.polygon(body, fill=255), wood, blur=0.8)
    for x in range(left + 14, WORLD_W, 22):  # planks
        paint.soft_shape(house, lambda d, x=x: d.line([(x, gable_y(x) + 4), (x, 608)], fill=255, width=2), dark,
                         opacity=0.7)
    paint.soft_shape(house, lambda d: d.line([(left + 2, gable_y(left) + 6), (left + 2, 608)], fill=255, width=5),
                     lit, blur=1.5, opacity=0.8)
    roof = [(left - 30, gable_y(left - 30) + 4), (peak[0], peak[1] - 10), (WORLD_W + 40, gable_y(WORLD_W + 40) + 4)]
    paint.soft_shape(house, lambda d: d.line(roof, fill=255, width=22, joint="curve"), dark, blur=0.8)
    paint.soft_shape(house, lambda d: d.line(roof[:2], fill=255, width=4), lit, blur=1.5, opacity=0.7)
    paint.soft_shape(house, lambda d: d.rectangle((1190, 450, 1330, 610), fill=255), (34, 24, 24), blur=0.8)
    for x in (1190, 1260):  # the boat doors, open onto the water
        paint.soft_shape(house, lambda d, x=x: d.rectangle((x, 450, x + 70, 610), outline=255, width=5), wood)
    paint.with_shadow(scene, house, offset=(-10, 4), blur=8, opacity=0.4)
    for rail in ((1132, 780, 1166, 400), (1176, 780, 1206, 400)):  # the ladder to the loft
        paint.soft_shape(scene, lambda d, r=rail: d.line(r, fill=255, width=7), (110, 80, 58), blur=0.8)
    for k in range(1, 12):
        t = k / 12.0
        rung = (1132 + 34 * t, 780 - 380 * t, 1176 + 30 * t, 780 - 380 * t)
        paint.soft_shape(scene, lambda d, r=rung: d.line(r, fill=255, width=5), (130, 96, 66), blur=0.8)


# The left of the beach is a bank of rock under a grassy top. The cellar
# door is set into its face, dark steps going down behind it; the garden gate
# stands in the hedge on the bank's lower shoulder, stone steps leading up to
# it from the sand. maps/shore.world places the two entities here (the
# generator checks it), and the models give these sizes.
SHORE_DOOR_AT, SHORE_DOOR_SIZE = (96, 440), (160, 276)
SHORE_DOOR_LEAF = (8, 8, 150, 266)  # the doorway the closed leaf fills, in the door's picture
# The open leaf, swung out against the rock left of the doorway: its picture
# and where it lies against the door's place.
SHORE_DOOR_OPEN_SIZE, SHORE_DOOR_OPEN_OFFSET = (74, 300), (-64, -6)
SHORE_DOOR_HINT = (120, 150)  # the ring, where the key goes
SHORE_GATE_AT, SHORE_GATE_SIZE = (370, 392), (140, 180)
SHORE_GATE_HINT = (70, 90)
SHORE_SHOULDER = 572  # the ground of the bank's shoulder, where the gate stands
SHORE_HEDGE = {"dark": (30, 58, 36), "leaf": (52, 88, 48), "light": (96, 132, 70), "rose": (226, 110, 130)}
DOOR_ARCH_RISE = 30


def arched(box, rise=DOOR_ARCH_RISE):
    """Draws a doorway's shape: upright sides under a flat round arch."""
    x0, y0, x1, y1 = box

    def draw(d):
        d.rectangle((x0, y0 + rise, x1, y1), fill=255)
        d.ellipse((x0, y0, x1, y0 + 2 * rise), fill=255)
    return draw


def shore_doorway():
    """The doorway in the world: the closed leaf's box where it stands."""
    x, y = SHORE_DOOR_AT
    return (x + SHORE_DOOR_LEAF[0], y + SHORE_DOOR_LEAF[1], x + SHORE_DOOR_LEAF[2], y + SHORE_DOOR_LEAF[3])


def hedge(scene, box, rng, roses=12):
    """A clipped hedge: dark leaves, lighter clusters where the sun falls,
    a few roses."""
    x0, y0, x1, y1 = box
    paint.soft_shape(scene, lambda d: d.rounded_rectangle(box, 22, fill=255), SHORE_HEDGE["dark"], blur=2)
    for _ in range(int((x1 - x0) * (y1 - y0) / 90)):
        x, y = rng.uniform(x0 + 6, x1 - 6), rng.uniform(y0 + 6, y1 - 4)
        r = rng.uniform(5, 9)
        lit = (x - x0) / float(x1 - x0) * 0.5 + (1.0 - (y - y0) / float(y1 - y0)) * 0.5
        colour = paint.mix(SHORE_HEDGE["leaf"], SHORE_HEDGE["light"], lit * rng.uniform(0.4, 1.0))
        paint.soft_shape(scene, lambda d, x=x, y=y, r=r: d.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=255),
                         colour, blur=1.2, opacity=0.9)
    for _ in range(roses):
        x, y = rng.uniform(x0 + 10, x1 - 10), rng.uniform(y0 + 8, y1 - 16)
        paint.soft_shape(scene, lambda d, x=x, y=y: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                         SHORE_HEDGE["rose"], blur=0.8)


def shore_bank(scene):
    """The bank of rock at the left of the beach: its face lit from the sun
    on the right, grass along its top, the stone doorway of the cellar with
    its steps down, and the hedge and steps of the garden gate."""
    shade = paint.SHORE
    size = scene.size
    rng = random.Random(17)
    outline = [(0, 330), (80, 312), (180, 324), (262, 352), (312, 400), (330, 470), (340, 548), (540, 550),
               (590, 572), (604, 640), (588, 690), (450, 694), (360, 712), (300, 744), (180, 760), (60, 752),
               (0, 756)]
    # Its shadow on the sand, then the rock.
    paint.soft_shape(scene, lambda d: d.polygon([(x + 18, y + 6) for x, y in outline[9:]] + [(0, 780)], fill=255),
                     (60, 40, 40), blur=10, opacity=0.35)
    rock = paint.textured(size, (58, 48, 62), (112, 96, 106), seed=19, cell=36, octaves=3, contrast=0.7)
    for y in range(340, 760, 34):  # the strata, tilted a little
        paint.soft_shape(rock, lambda d, y=y: d.line([(0, y + 8), (620, y - 6)], fill=255, width=3), (44, 36, 48),
                         blur=1.5, opacity=0.6)
    for _ in range(26):  # cracks
        x, y = rng.uniform(10, 580), rng.uniform(350, 730)
        crack = [(x, y)]
        for _ in range(4):
            x, y = x + rng.uniform(-10, 10), y + rng.uniform(8, 18)
            crack.append((x, y))
        paint.soft_shape(rock, lambda d, c=crack: d.line(c, fill=255, width=2), (36, 28, 38), blur=0.6, opacity=0.7)
    paint.glow(rock, (330, 470), (120, 260), (196, 140, 130), 0.45)
    paint.glow(rock, (600, 620), (90, 120), (196, 140, 130), 0.5)
    paint.glow(rock, (40, 740), (260, 120), (20, 14, 24), 0.5)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.polygon(outline, fill=255), blur=1.5), rock)
    paint.soft_shape(scene, lambda d: d.line(outline[3:6], fill=255, width=4, joint="curve"), (214, 150, 126),
                     blur=2, opacity=0.7)
    # Grass along the top, and tufts hanging over the edge.
    paint.soft_shape(scene, lambda d: d.line(outline[:5], fill=255, width=16, joint="curve"), (58, 84, 50), blur=2)
    for _ in range(70):
        t = rng.random()
        x = 320 * t
        y = (312 + 40 * (t - 0.25) ** 2 * 4) if x < 260 else 352 + (x - 260) * 0.9
        paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x, y + 4), (x + rng.uniform(-6, 6), y - rng.uniform(6, 16))],
                                                            fill=255, width=2), (92, 128, 66), blur=0.5, opacity=0.9)
    # The cellar's doorway: an arch of dressed stone, dark steps going down.
    x0, y0, x1, y1 = shore_doorway()
    frame = (x0 - 16, y0 - 16, x1 + 16, y1 + 6)
    paint.soft_shape(scene, arched(frame, DOOR_ARCH_RISE + 10), (150, 132, 128), blur=1)
    middle = ((x0 + x1) / 2.0, y0 + DOOR_ARCH_RISE + 4)
    for k in range(9):  # the joints of the arch, pointing to its middle
        a = math.radians(180 + 22.5 * k)
        inner = (middle[0] + math.cos(a) * 74, middle[1] + math.sin(a) * 38)
        outer = (middle[0] + math.cos(a) * 96, middle[1] + math.sin(a) * 60)
        paint.soft_shape(scene, lambda d, p=(inner, outer): d.line(p, fill=255, width=2), (96, 82, 84), blur=0.5)
    for y in range(y0 + 70, y1, 48):
        for x in (x0 - 16, x1):
            paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x, y), (x + 16, y)], fill=255, width=2),
                             (96, 82, 84), blur=0.5)
    paint.soft_shape(scene, lambda d: d.line([(x1 + 14, y0 + 24), (x1 + 14, y1)], fill=255, width=3),
                     (220, 176, 150), blur=1, opacity=0.7)
    stair = paint.vertical_gradient(size, [(0.0, (6, 5, 8)), ((y0 + 120) / float(WORLD_H), (8, 6, 9)),
                                           (y1 / float(WORLD_H), (40, 32, 34)), (1.0, (40, 32, 34))])
    paint.fill(scene, paint.shape_mask(size, arched((x0, y0, x1, y1))), stair)
    for k in range(6):  # the steps, narrowing and darkening as they go down
        t = k / 6.0
        lip = y1 - 8 - k * 22 + k * k * 1.2
        inset = 8 + 6 * k
        colour = paint.mix((118, 100, 96), (10, 8, 12), t ** 0.8)
        paint.soft_shape(scene, lambda d, lip=lip, inset=inset: d.rectangle((x0 + inset, lip - 9 + k * 0.8,
                                                                              x1 - inset, lip), fill=255),
                         paint.mix(colour, (10, 8, 12), 0.45), blur=0.6)
        paint.soft_shape(scene, lambda d, lip=lip, inset=inset: d.line([(x0 + inset, lip), (x1 - inset, lip)],
                                                                        fill=255, width=2), colour, blur=0.5)
    paint.soft_shape(scene, lambda d: d.rectangle((x0 - 22, y1 - 2, x1 + 22, y1 + 10), fill=255), (132, 116, 110),
                     blur=1)
    # Steps cut in the shoulder's face up to the gate, and the hedge on it.
    gx = SHORE_GATE_AT[0] + SHORE_GATE_SIZE[0] / 2.0
    rise = (694 - SHORE_SHOULDER) / 5.0
    for k in range(5):
        top = 694 - (k + 1) * rise
        half = 52 - 3 * k
        paint.soft_shape(scene, lambda d, top=top, half=half: d.rectangle((gx - half, top, gx + half, top + rise),
                                                                           fill=255), (84, 70, 76), blur=0.8)
        paint.soft_shape(scene, lambda d, top=top, half=half: d.rectangle((gx - half, top, gx + half, top + 7),
                                                                           fill=255), (170, 148, 136), blur=0.8)
    paint.soft_shape(scene, lambda d: d.rectangle((330, SHORE_SHOULDER - 26, 596, SHORE_SHOULDER + 4), fill=255),
                     (70, 100, 56), blur=2)
    hedge(scene, (328, 468, 600, SHORE_SHOULDER - 4), rng)


def shore_door(body, rng):
    """The cellar door's closed leaf: planks under iron straps, a ring and
    the keyhole the key fits, the sun on its right edge."""
    leaf = SHORE_DOOR_LEAF
    paint.soft_shape(body, arched(leaf), paint.UI["wood_dark"], blur=0.6)
    inner = (leaf[0] + 5, leaf[1] + 5, leaf[2] - 5, leaf[3])
    wood = paint.stretched(paint.textured((12, 60), paint.CELLAR["wood"], (132, 88, 56), seed=23, cell=4,
                                          octaves=2), body.size)
    paint.fill(body, paint.shape_mask(body.size, arched(inner, DOOR_ARCH_RISE - 3)), wood)
    for x in range(inner[0] + 27, inner[2] - 8, 27):
        paint.soft_shape(body, lambda d, x=x: d.line([(x, inner[1] + 4), (x, inner[3])], fill=255, width=2),
                         paint.UI["wood_dark"], blur=0.5)
    iron = (46, 40, 42)
    for y in (80, 214):
        paint.soft_shape(body, lambda d, y=y: d.rectangle((leaf[0] + 2, y, leaf[2] - 26, y + 10), fill=255), iron,
                         blur=0.5)
        for x in range(leaf[0] + 12, leaf[2] - 26, 22):
            paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 2, y + 3, x + 2, y + 7), fill=255),
                             (110, 100, 96))
    ring = SHORE_DOOR_HINT
    paint.soft_shape(body, lambda d: d.ellipse((ring[0] - 7, ring[1] - 20, ring[0] + 7, ring[1] - 6), fill=255), iron)
    paint.soft_shape(body, lambda d: d.ellipse((ring[0] - 12, ring[1] - 12, ring[0] + 12, ring[1] + 12), outline=255,
                                               width=4), paint.UI["gold"], blur=0.5)
    paint.soft_shape(body, lambda d: d.rounded_rectangle((ring[0] - 10, ring[1] + 22, ring[0] + 10, ring[1] + 50), 5,
                                                         fill=255), iron, blur=0.5)
    paint.soft_shape(body, lambda d: d.polygon([(ring[0], ring[1] + 28), (ring[0] - 3, ring[1] + 44),
                                                (ring[0] + 3, ring[1] + 44)], fill=255), (8, 6, 6))
    paint.soft_shape(body, lambda d: d.line([(leaf[2] - 4, leaf[1] + 30), (leaf[2] - 4, leaf[3])], fill=255, width=4),
                     (226, 164, 120), blur=1.5, opacity=0.6)


def shore_door_open(body, rng):
    """The leaf swung out against the rock, seen from the side of its hinge:
    narrow, its free edge nearer and taller."""
    hinge, free = SHORE_DOOR_OPEN_SIZE[0] - 8, 8
    top = lambda t: (10 + 14 * t) - 26 * math.sin(math.pi * t) * (1.0 - 0.3 * t)
    bottom = lambda t: 292 - 20 * t
    edge_x = lambda t: free + (hinge - free) * t
    shape = [(edge_x(k / 8.0), top(k / 8.0) + 26) for k in range(9)] + [(hinge, bottom(1)), (free, bottom(0))]
    paint.soft_shape(body, lambda d: d.polygon(shape, fill=255), paint.UI["wood_dark"], blur=0.6)
    face = [(x + (2 if x < hinge else -2), y + 3) for x, y in shape[:9]] + [(hinge - 2, bottom(1) - 3),
                                                                          (free + 2, bottom(0) - 3)]
    paint.soft_shape(body, lambda d: d.polygon(face, fill=255), (104, 68, 42), blur=0.5)
    for t in (0.25, 0.5, 0.75):
        paint.soft_shape(body, lambda d, t=t: d.line([(edge_x(t), top(t) + 30), (edge_x(t), bottom(t) - 3)],
                                                     fill=255, width=2), paint.UI["wood_dark"], blur=0.4)
    for y in (74, 206):
        paint.soft_shape(body, lambda d, y=y: d.line([(free, y + 12), (hinge, y)], fill=255, width=9), (46, 40, 42),
                         blur=0.4)
    paint.soft_shape(body, lambda d: d.line([(free + 1, top(0) + 28), (free + 1, bottom(0) - 2)], fill=255, width=3),
                     (200, 140, 100), blur=1, opacity=0.7)


def garden_gate(body, rng):
    """An iron gate in an arch of hedge, the garden glimpsed through it."""
    hedge_colour = SHORE_HEDGE
    paint.soft_shape(body, lambda d: d.rounded_rectangle((4, 4, 136, 176), 62, fill=255), hedge_colour["dark"], blur=1)
    for _ in range(150):  # leaves over the arch and down both sides
        if rng.random() < 0.5:
            a, reach = rng.uniform(math.pi, 2 * math.pi), rng.uniform(44, 62)
            x, y = 70 + reach * math.cos(a), 68 + reach * math.sin(a)
        else:
            x, y = rng.choice((rng.uniform(8, 26), rng.uniform(114, 132))), rng.uniform(66, 172)
        s = rng.uniform(5, 8)
        colour = paint.mix(hedge_colour["leaf"], hedge_colour["light"], rng.uniform(0, 1) * (1.0 - y / 220.0))
        paint.soft_shape(body, lambda d, x=x, y=y, s=s: d.ellipse((x - s, y - s * 0.7, x + s, y + s * 0.7), fill=255),
                         colour, blur=1)
    opening = (26, 30, 114, 176)
    glimpse = paint.vertical_gradient(body.size, [(0.0, (52, 40, 74)), (0.45, (150, 96, 96)), (0.62, (60, 96, 58)),
                                                  (1.0, (82, 120, 64))])
    paint.fill(body, paint.shape_mask(body.size, lambda d: d.rounded_rectangle(opening, 44, fill=255)), glimpse)
    for x, y in ((48, 128), (92, 120), (70, 142)):
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                         hedge_colour["rose"], blur=0.6)
    for _ in range(6):
        x, y = rng.uniform(10, 130), rng.uniform(10, 120)
        if 26 < x < 114 and y > 30:
            continue
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                         hedge_colour["rose"], blur=0.6)
    iron = (28, 26, 32)
    for x in range(36, 112, 13):
        paint.soft_shape(body, lambda d, x=x: d.line([(x, 66), (x, 174)], fill=255, width=3), iron, blur=0.4)
        paint.soft_shape(body, lambda d, x=x: d.polygon([(x - 4, 68), (x, 58), (x + 4, 68)], fill=255), iron)
    for y in (92, 150):
        paint.soft_shape(body, lambda d, y=y: d.line([(28, y), (112, y)], fill=255, width=4), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.arc((32, 36, 108, 104), 180, 360, fill=255, width=4), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.line([(70, 36), (70, 92)], fill=255, width=3), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.ellipse((66, 118, 74, 126), fill=255), paint.UI["gold"], blur=0.4)


def rain_over_sea():
    """Where rain rings show: the sea band, away from the headland and the
    boathouse."""
    mask = Image.new("RGBA", (WORLD_W - 440, SEA_BOTTOM - SEA_TOP - 20), (255, 255, 255, 255))
    mask.paste((0, 0, 0, 0), (BOATHOUSE_LEFT - 440, 0, mask.width, mask.height))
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


BUTTERFLY = (48, 40)  # the picture; the butterfly's middle is its middle


def butterfly(heading):
    """A butterfly seen from above, its wings spread, its head towards the
    heading (degrees, 0 to the right, 90 up the screen): orange wings edged
    in black with white spots, the smaller hind wings behind. The game
    mirrors it for flights to the left, so both pictures head right: the
    climbing one up, the other down."""
    def draw(body, rng):
        cx, cy = BUTTERFLY[0] / 2.0, BUTTERFLY[1] / 2.0
        a = math.radians(-heading)
        at = lambda along, across: (cx + math.cos(a) * along - math.sin(a) * across,
                                    cy + math.sin(a) * along + math.cos(a) * across)
        for side in (-1, 1):
            hind = [at(-1, 0), at(-3, side * 12), at(-10, side * 13), at(-13, side * 6), at(-7, 0)]
            fore = [at(3, 0), at(11, side * 8), at(10, side * 18), at(1, side * 19), at(-3, side * 9)]
            for wing, fill in ((hind, (250, 176, 70)), (fore, (236, 124, 40))):
                paint.soft_shape(body, lambda d, w=wing: d.polygon(w, fill=255), (28, 20, 18), blur=0.4)
                inner = [(cx + (x - cx) * 0.78, cy + (y - cy) * 0.78) for x, y in wing]
                paint.soft_shape(body, lambda d, w=inner: d.polygon(w, fill=255), fill, blur=0.4)
            for along, across in ((8, 16), (4, 18), (-8, 12)):
                x, y = at(along, side * across)
                paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 1, y - 1, x + 1, y + 1), fill=255),
                                 (255, 250, 236))
            tip = at(16, side * 5)
            paint.soft_shape(body, lambda d, t=tip: d.line([at(8, 0), t], fill=255, width=1), (28, 20, 18))
        paint.soft_shape(body, lambda d: d.line([at(-9, 0), at(8, 0)], fill=255, width=3), (28, 20, 18), blur=0.3)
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
    "shore/butterfly_dir135.png": (BUTTERFLY, butterfly(-45)),
    "shore/butterfly_dir045.png": (BUTTERFLY, butterfly(45)),
    "cellar/cellar_lantern.png": ((60, 90), cellar_lantern),
    "cellar/cellar_door.png": (SHORE_DOOR_SIZE, shore_door),
    "cellar/cellar_door_open.png": (SHORE_DOOR_OPEN_SIZE, shore_door_open),
    "cellar/cellar_arrow_back.png": ((84, 64), cellar_arrow_back),
    "cellar/cellar_wall_stones.png": ((160, 110), cellar_wall_stones),
    "chest/chest_lid.png": ((400, 142), chest_lid),
}


# The flash of a lightning, drawn additively over a background: pale blue,
# strongest at the top where the sky would be.
def lightning_flash():
    return paint.vertical_gradient((1366, 1024), [(0.0, (190, 205, 255)), (0.6, (120, 130, 170)),
                                                  (1.0, (60, 64, 90))])


def shore_lightning():
    """The shore's flash: the sky lit, and a bolt forking down from the
    clouds to the sea beyond the headland."""
    flash = lightning_flash()
    rng = random.Random(71)
    bolt = Image.new("RGBA", flash.size, (0, 0, 0, 0))
    for start, end, width in (((330, 150), (420, SEA_TOP), 6), ((372, 300), (520, 420), 3)):
        points, (x, y) = [start], start
        steps = 9
        for k in range(1, steps + 1):
            t = k / float(steps)
            x = start[0] + (end[0] - start[0]) * t + (rng.uniform(-26, 26) if k < steps else 0)
            y = start[1] + (end[1] - start[1]) * t
            points.append((x, y))
        paint.soft_shape(bolt, lambda d, p=points, w=width: d.line(p, fill=255, width=w * 5), (120, 140, 255),
                         blur=10, opacity=0.7)
        paint.soft_shape(bolt, lambda d, p=points, w=width: d.line(p, fill=255, width=w), (255, 255, 255), blur=1)
    flash.alpha_composite(bolt)
    return flash


def check_shore_data():
    """The shore's world and models place and size the door and the gate
    where the bank is painted round them."""
    import xml.etree.ElementTree as tree
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "data")
    world = {e.get("script_id"): e for e in tree.parse(os.path.join(data, "maps", "shore.world")).iter("entity")}
    for name, at, sprites, hint in (
            ("cellar_door", SHORE_DOOR_AT, {"base": (SHORE_DOOR_SIZE, (0, 0)),
                                            "open": (SHORE_DOOR_OPEN_SIZE, SHORE_DOOR_OPEN_OFFSET)}, SHORE_DOOR_HINT),
            ("garden_gate", SHORE_GATE_AT, {"base": (SHORE_GATE_SIZE, (0, 0))}, SHORE_GATE_HINT)):
        model = tree.parse(os.path.join(data, "models", name + ".model")).getroot()
        found = {"at": (int(world[name].get("x")), int(world[name].get("y"))),
                 "hint": (int(model.find("node").get("x")), int(model.find("node").get("y")))}
        expected = {"at": at, "hint": hint}
        for sprite in model.iter("sprite"):
            found[sprite.get("id")] = ((int(sprite.get("w")), int(sprite.get("h"))),
                                       (int(sprite.get("offset_x")), int(sprite.get("offset_y"))))
        expected.update(sprites)
        selection = model.find("pixel_map")
        found["selection"] = (int(selection.get("w")), int(selection.get("h")))
        expected["selection"] = sprites["base"][0]
        if found != expected:
            sys.exit("%s: the data gives %s, the pictures need %s" % (name, found, expected))


def write_world_pictures(data):
    check_shore_data()
    folder = os.path.join(data, "images", "worlds")
    paint.save_png(lightning_flash(), os.path.join(folder, "common", "lightning_flash.png"))
    paint.save_png(shore_lightning(), os.path.join(folder, "shore", "shore_lightning.png"))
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

def attic_hatch(body, rng):
    """The boathouse's loft hatch, ajar on its iron hinges, the dark loft
    behind it."""
    paint.soft_shape(body, lambda d: d.rectangle((6, 6, 154, 104), fill=255), (60, 42, 34), blur=0.6)
    paint.soft_shape(body, lambda d: d.rectangle((16, 14, 144, 98), fill=255), (20, 14, 14), blur=0.6)
    leaf = [(16, 14), (112, 20), (112, 96), (16, 98)]
    paint.soft_shape(body, lambda d: d.polygon(leaf, fill=255), ATTIC["board"], blur=0.6)
    for x in range(34, 112, 20):
        paint.soft_shape(body, lambda d, x=x: d.line([(x, 17), (x, 97)], fill=255, width=2), ATTIC["board_dark"])
    for y in (30, 80):  # hinges and a ring to pull
        paint.soft_shape(body, lambda d, y=y: d.line([(16, y), (70, y)], fill=255, width=6), (40, 36, 36), blur=0.4)
    paint.soft_shape(body, lambda d: d.ellipse((92, 48, 108, 64), outline=255, width=3), paint.UI["gold_dark"])
    paint.soft_shape(body, lambda d: d.line([(112, 20), (112, 96)], fill=255, width=3), (230, 150, 100), blur=0.8)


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


GARDEN_WALL = (250, 330)  # the wall's top and the lawn's far edge
GARDEN_FLOWERS = ((236, 200, 90), (226, 120, 150), (240, 236, 226), (170, 140, 226))


def garden_wall(scene, rng):
    """Trees beyond a stone wall under its coping, roses climbing it."""
    size, (top, bottom) = scene.size, GARDEN_WALL
    for x in range(-40, WORLD_W + 80, 110):
        r, y = rng.uniform(70, 110), top - rng.uniform(10, 60)
        paint.soft_shape(scene, lambda d, x=x, y=y, r=r: d.ellipse((x - r, y - r * 0.8, x + r, y + r * 0.8), fill=255),
                         (34, 40, 52), blur=4)
    stone = paint.textured(size, (104, 84, 76), (140, 114, 98), seed=11, cell=12)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.rectangle((0, top, WORLD_W, bottom), fill=255)), stone)
    joint = (80, 62, 56)
    for y in range(top + 16, bottom, 16):
        paint.soft_shape(scene, lambda d, y=y: d.line([(0, y), (WORLD_W, y)], fill=255, width=2), joint, blur=0.6,
                         opacity=0.7)
        for x in range(0 if (y // 16) % 2 else 24, WORLD_W, 48):
            paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x, y - 16), (x, y)], fill=255, width=2), joint,
                             blur=0.6, opacity=0.6)
    paint.soft_shape(scene, lambda d: d.rectangle((0, top - 10, WORLD_W, top + 4), fill=255), (156, 134, 118), blur=1)
    for middle in (150, 420, 940, 1220):
        for _ in range(60):
            x, y = middle + rng.gauss(0, 50), rng.uniform(top - 6, bottom)
            paint.soft_shape(scene, lambda d, x=x, y=y: d.ellipse((x - 9, y - 6, x + 9, y + 6), fill=255),
                             (46, 86, 44), blur=1.5, opacity=0.9)
        for _ in range(18):
            x, y = middle + rng.gauss(0, 44), rng.uniform(top, bottom - 6)
            paint.soft_shape(scene, lambda d, x=x, y=y: d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255),
                             (226, 110, 130), blur=0.8)


def garden_hedges(scene, rng):
    """Flowering hedges down both sides of the lawn, wider as they come near."""
    for side in (0, 1):
        for k in range(9):
            t = k / 8.0
            x, y, r = 30 + t * 20, GARDEN_WALL[1] + 10 + t * 520, 50 + t * 40
            x = x if side == 0 else WORLD_W - x
            paint.soft_shape(scene, lambda d, x=x, y=y, r=r: d.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7),
                                                                       fill=255),
                             paint.mix((44, 84, 44), (66, 112, 56), rng.random()), blur=3)
            for _ in range(6):
                fx, fy = x + rng.uniform(-r * 0.7, r * 0.7), y + rng.uniform(-r * 0.5, r * 0.3)
                paint.soft_shape(scene, lambda d, fx=fx, fy=fy: d.ellipse((fx - 4, fy - 4, fx + 4, fy + 4), fill=255),
                                 rng.choice(GARDEN_FLOWERS), blur=0.8, opacity=0.9)


def garden_background():
    """A walled garden at dusk: trees beyond the wall, roses on it, a lawn
    between flowering hedges and a gravel path; the beds are pictures of
    their own."""
    size, rng, lawn_top = (WORLD_W, WORLD_H), random.Random(7), GARDEN_WALL[1]
    scene = paint.vertical_gradient(size, [(0.0, (40, 36, 84)), (0.2, (120, 80, 120)), (0.3, (196, 130, 120)),
                                           (0.36, (64, 96, 60)), (1.0, (36, 70, 40))])
    paint.glow(scene, (683, 240), 420, (255, 200, 150), 0.45)
    garden_wall(scene, rng)
    lawn = paint.textured(size, (34, 66, 38), (60, 98, 52), seed=12, cell=24)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.rectangle((0, lawn_top, WORLD_W, WORLD_H), fill=255)), lawn)
    paint.fill(scene, paint.shape_mask(size, lambda d: d.rectangle((0, lawn_top, WORLD_W, lawn_top + 40), fill=255),
                                       blur=20), (20, 36, 24), 0.5)
    gravel = paint.textured(size, (150, 130, 100), (196, 176, 140), seed=13, cell=4, contrast=1.6)
    path = [(560, WORLD_H), (806, WORLD_H), (706, lawn_top + 20), (660, lawn_top + 20)]
    paint.fill(scene, paint.shape_mask(size, lambda d: d.polygon(path, fill=255), blur=2), gravel, 0.85)
    garden_hedges(scene, rng)
    for _ in range(200):
        x, y = rng.uniform(0, WORLD_W), rng.uniform(lawn_top + 30, WORLD_H)
        paint.soft_shape(scene, lambda d, x=x, y=y: d.line([(x - 3, y), (x, y - 4), (x + 3, y)], fill=255, width=2),
                         (54, 92, 48), blur=0.5, opacity=0.8)
    paint.vignette(scene, 0.45)
    return scene


def cellar_cabinet(body, rng):
    """A tall cabinet with two doors ajar."""
    paint.soft_shape(body, lambda d: d.rectangle((6, 6, 134, 214), fill=255), paint.UI["wood"], blur=0.6)
    for x in (10, 72):
        paint.soft_shape(body, lambda d, x=x: d.rectangle((x, 12, x + 58, 208), outline=255, width=4),
                         paint.UI["wood_dark"], blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((60, 100, 80, 120), fill=255), paint.UI["gold"], blur=0.5)


def garden_bed(body, rng, top=0):
    """A small dug bed of dark earth, its front edged with stones."""
    paint.soft_shape(body, lambda d: d.ellipse((6, top + 10, 134, top + 74), fill=255), (70, 48, 30), blur=1.5)
    for _ in range(20):
        x, y = rng.uniform(20, 120), rng.uniform(top + 20, top + 64)
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x, y, x + 5, y + 3), fill=255), (110, 80, 52), blur=0.5)
    for i in range(22):
        turn = math.pi * (0.05 + 0.9 * i / 21)
        x, y, grey = 70 + 64 * math.cos(turn), top + 42 + 32 * math.sin(turn), rng.randint(140, 176)
        paint.soft_shape(body, lambda d, x=x, y=y: d.ellipse((x - 5, y - 3, x + 5, y + 4), fill=255),
                         (grey, grey - 8, grey - 24), blur=0.6)


# The garden's objects, each with its bed's planted look in its own flowers'
# colours (petals, heart).
GARDEN_OBJECTS = ("apple", "mushroom", "rose", "leaf", "chestnut", "umbrella", "owl")
BED_SIZE = (140, 84)
PLANTED_SIZE = (140, 164)  # the bed at the bottom, the plant above it
GARDEN_GREENS = ((44, 92, 44), (64, 120, 52), (88, 150, 64), (116, 172, 80))  # the foliage from back to front
GARDEN_BLOOM = {"apple": ((250, 226, 232), (240, 200, 90)), "mushroom": ((186, 150, 226), (250, 230, 140)),
                "rose": ((226, 84, 104), (250, 210, 120)), "leaf": ((248, 200, 70), (200, 110, 40)),
                "chestnut": ((252, 244, 220), (230, 160, 70)), "umbrella": ((110, 150, 232), (250, 240, 200)),
                "owl": ((236, 140, 190), (250, 230, 150))}


def blossom(body, centre, reach, petals, heart):
    """A five-petalled flower."""
    x, y = centre
    for k in range(5):
        turn = k * 2 * math.pi / 5
        px, py = x + reach * 0.9 * math.cos(turn), y + reach * 0.9 * math.sin(turn)
        paint.soft_shape(body, lambda d, px=px, py=py: d.ellipse((px - reach * 0.7, py - reach * 0.7, px + reach * 0.7,
                                                                  py + reach * 0.7), fill=255), petals, blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((x - reach * 0.45, y - reach * 0.45, x + reach * 0.45, y + reach * 0.45),
                                               fill=255), heart, blur=0.4)


def garden_bed_planted(name):
    """The drawing of a bed once its object is delivered, in bloom: mounds of
    foliage over the edged bed, spikes of buds at its sides, blossoms of the
    bed's own colours all over, and the object grown on a stem above them."""
    code = dict(ITEMS)[name]
    petals, heart = GARDEN_BLOOM[name]
    top = PLANTED_SIZE[1] - BED_SIZE[1]

    def draw(body, rng):
        garden_bed(body, rng, top)
        for depth, green in enumerate(GARDEN_GREENS):
            for _ in range(7):
                x, y = rng.uniform(16, 124), rng.uniform(top - 6 + depth * 8, top + 18 + depth * 8)
                rx, ry = rng.uniform(12, 20), rng.uniform(8, 13)
                paint.soft_shape(body, lambda d, x=x, y=y, rx=rx, ry=ry: d.ellipse((x - rx, y - ry, x + rx, y + ry),
                                                                                fill=255), green, blur=0.8)
        paint.soft_shape(body, lambda d: d.line([(70, top + 10), (70, 62)], fill=255, width=5), GARDEN_GREENS[1],
                         blur=0.6)
        for box in ((44, 78, 70, 90), (70, 64, 96, 76)):
            paint.soft_shape(body, lambda d, box=box: d.ellipse(box, fill=255), GARDEN_GREENS[2], blur=0.6)
        for x, height in ((18, 40), (122, 46)):
            paint.soft_shape(body, lambda d, x=x, h=height: d.line([(x, top + 10), (x, top + 10 - h)], fill=255,
                                                                   width=3), GARDEN_GREENS[0], blur=0.5)
            for k in range(5):
                blossom(body, (x + (3 if k % 2 else -3), top + 6 - height + k * 8), 4.5 - k * 0.3, petals, heart)
        for _ in range(16):
            blossom(body, (rng.uniform(20, 120), rng.uniform(top - 4, top + 40)), rng.uniform(3.5, 5.5), petals, heart)
        glyph = painted(emoji(code, 70))
        body.alpha_composite(glyph, ((PLANTED_SIZE[0] - glyph.width) // 2, max(0, 68 - glyph.height)))

    return draw


HIDDEN_OBJECT_CUTOUTS = {  # picture: size, drawing
    "shore/attic_hatch.png": ((160, 110), attic_hatch),
    "cellar/cellar_cabinet.png": ((140, 220), cellar_cabinet),
    "shore/garden_gate.png": (SHORE_GATE_SIZE, garden_gate),
    "garden/garden_bed.png": (BED_SIZE, garden_bed),
}
HIDDEN_OBJECT_CUTOUTS.update({"garden/garden_bed_%s_planted.png" % name: (PLANTED_SIZE, garden_bed_planted(name))
                              for name in GARDEN_OBJECTS})


def write_hidden_object_scene_pictures(data):
    folder = os.path.join(data, "images", "worlds")
    write_jpeg(os.path.join(folder, "shelf", "shelf_background.jpg"), picture_bytes(shelf_background()))
    write_jpeg(os.path.join(folder, "garden", "garden_background.jpg"), picture_bytes(garden_background()))
    for name, (size, draw) in sorted(HIDDEN_OBJECT_CUTOUTS.items()):
        paint.save_png(cutout(size, draw, seed=len(name)), os.path.join(folder, name))


# --- The attic, the list scene: a cluttered loft painted in layers from the
# back wall to the front of the floor. Each listed item is set among the
# layers at a depth of its own, sized, turned and now and then tinted into
# its surroundings; whatever lies in front of it cuts its picture, and the
# scene's light falls on it as on the rest. The chest of drawers stands with
# its top drawer pulled out and the things inside it; the closed drawer's
# picture is the same scene with the drawer shut, cut to where they differ.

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
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "data")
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


def write_attic_pictures(data):
    scene, placed = attic_pictures()
    check_attic_data(placed)
    folder = os.path.join(data, "images", "worlds", "attic")
    write_jpeg(os.path.join(folder, "attic_background.jpg"), picture_bytes(scene))
    for name, (picture, _, _) in sorted(placed.items()):
        paint.save_png(picture, os.path.join(folder, "attic_%s.png" % name))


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
    tiles_instruction(scene)
    return scene.convert("RGB")


TILES_INSTRUCTION = "Click a tile to turn it. Turn all four until the sun stands whole and upright."


def tiles_instruction(scene):
    """The line that says what to do, on a parchment strip above the tiles."""
    box = (263, 118, 1103, 190)
    paint.soft_shape(scene, lambda d: d.rectangle((box[0] + 6, box[1] + 8, box[2] + 6, box[3] + 8), fill=255),
                     (0, 0, 0), blur=6, opacity=0.5)
    paint.frame(scene, box, 10, 6, inner=paint.UI["parchment"])
    ImageDraw.Draw(scene).text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), TILES_INSTRUCTION,
                               font=paint.font(22), fill=paint.rgba(paint.UI["ink"]), anchor="mm")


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


def close_button(size):
    """A square button in its four looks, each with a parchment cross."""
    looks = dialog_button((size, size))
    near, far, width = round(size * 0.29), size - 1 - round(size * 0.29), max(4, size // 10)
    for look in range(4):
        top = look * size
        for line in ((near, top + near, far, top + far), (far, top + near, near, top + far)):
            paint.soft_shape(looks, lambda d, l=line: d.line(l, fill=255, width=width), paint.UI["parchment"],
                             blur=0.4)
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
    paint.save_png(close_button(40), os.path.join(images, "window_close_button.png"))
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


MENU_BOARD = (560, 100, 1150, 880)  # the menu screens' board in the view (which is the world)
MENU_MOON = (1262, 236)


def menu_backdrop():
    """The moonlit bay behind the menu, the moon and the lantern's place to
    the right of the board of wood and parchment the menu screens stand on."""
    shade = paint.MENU
    size = (WORLD_W, WORLD_H)
    scene = paint.vertical_gradient(size, [(0.0, shade["deep"]), (MENU_WATER_TOP / float(WORLD_H), shade["light"]),
                                           (1.0, shade["light"])])
    paint.glow(scene, MENU_MOON, 220, shade["gold"], 0.35)
    moon = (MENU_MOON[0] - 40, MENU_MOON[1] - 40, MENU_MOON[0] + 40, MENU_MOON[1] + 40)
    paint.soft_shape(scene, lambda d: d.ellipse(moon, fill=255), (246, 236, 206), blur=2)
    paint.soft_shape(scene, lambda d: d.polygon([(0, 560), (260, 500), (520, MENU_WATER_TOP + 2), (0, MENU_WATER_TOP + 2)],
                                                fill=255), shade["deep"], blur=1)
    paint.soft_shape(scene, lambda d: d.rectangle((0, MENU_WATER_TOP, WORLD_W, WORLD_H), fill=255), shade["blue"])
    rng = random.Random(11)
    for _ in range(40):  # the moon's path on the water, away from the probe
        y = MENU_WATER_TOP + 6 + rng.random() * 260
        x = MENU_MOON[0] + rng.gauss(0, 14 + (y - MENU_WATER_TOP) * 0.2)
        w = 8 + rng.random() * 20
        paint.soft_shape(scene, lambda d, x=x, y=y, w=w: d.ellipse((x - w, y - 1.5, x + w, y + 1.5), fill=255),
                         shade["gold"], blur=1, opacity=0.6)
    menu_board(scene)
    return scene


def menu_board(scene):
    """The board: parchment in a wooden frame with a gold bead, on a shadow."""
    x0, y0, x1, y1 = MENU_BOARD
    paint.soft_shape(scene, lambda d: d.rounded_rectangle((x0 + 8, y0 + 12, x1 + 8, y1 + 12), 22, fill=255), (0, 0, 0),
                     blur=10, opacity=0.55)
    paint.frame(scene, MENU_BOARD, 22, 18, inner=paint.UI["parchment"])
    inner = (x0 + 18, y0 + 18, x1 - 18, y1 - 18)
    grain = Image.new("RGBA", scene.size, (0, 0, 0, 0))
    grain.paste(paint.textured((inner[2] - inner[0], inner[3] - inner[1]), paint.UI["parchment_dark"],
                               paint.UI["parchment"], seed=17, cell=48, octaves=2, contrast=0.25), inner[:2])
    paint.fill(scene, paint.shape_mask(scene.size, lambda d: d.rounded_rectangle(inner, 6, fill=255)), grain, 0.5)


def menu_lightning():
    """The menu's flash: the sky and the bay lit, never the board."""
    flash = lightning_flash()
    x0, y0, x1, y1 = MENU_BOARD
    flash.paste((0, 0, 0, 255), (x0 - 4, y0 - 4, x1 + 14, y1 + 18))
    return flash


def menu_lantern(body, rng):
    """A ship's lantern on a post: an iron hood and handle, glass panes lit
    by a flat glowing core, iron corner bars and a base plate."""
    iron = (40, 36, 36)
    paint.soft_shape(body, lambda d: d.rectangle((36, 88, 44, 138), fill=255), paint.UI["wood_dark"])
    paint.glow(body, (40, 46), 40, paint.MENU["gold"], 0.6)
    paint.soft_shape(body, lambda d: d.rectangle((10, 14, 70, 82), fill=255), (236, 170, 90), blur=0.5)
    paint.soft_shape(body, lambda d: d.ellipse((16, 18, 64, 76), fill=255), paint.SHORE["sun"])
    for x in (8, 66):  # the corner bars
        paint.soft_shape(body, lambda d, x=x: d.rectangle((x, 12, x + 6, 84), fill=255), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.rectangle((4, 80, 76, 90), fill=255), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.polygon([(2, 16), (16, 4), (64, 4), (78, 16)], fill=255), iron, blur=0.4)
    paint.soft_shape(body, lambda d: d.arc((26, -8, 54, 14), 180, 360, fill=255, width=4), iron, blur=0.5)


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
    paint.save_png(menu_lightning(), os.path.join(folder, "menu_lightning.png"))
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
BOOK_FORE_TOP = 654 - 135  # the opened cover's top on the left page, which starts at 135
BOOK_MEDALS = [BOOK_MEDAL_GREEN, (196, 200, 208), (236, 186, 64)]
BOOK_TITLES = ["A page yet unwritten", "The Wishing Well", "The Glyph Wall", "Untold Story",
               "Untold Story", "Untold Story"]


def book_page():
    page = paint.flat((600, 700), paint.UI["wood_dark"])
    paint.frame(page, (0, 0, 599, 699), 14, 12, wood=paint.UI["wood"], inner=paint.UI["parchment"])
    return page


BOOK_COVER = (500, 180)


def book_cover():
    """The wooden shutter over the story's picture, a gold ring in its middle."""
    width, height = BOOK_COVER
    cover = paint.textured(BOOK_COVER, paint.UI["wood_dark"], paint.UI["wood"], seed=41)
    draw = ImageDraw.Draw(cover)
    draw.rectangle((0, 0, width - 1, height - 1), outline=paint.rgba(paint.UI["gold_dark"]), width=6)
    draw.ellipse((width / 2 - 40, height / 2 - 40, width / 2 + 40, height / 2 + 40),
                 outline=paint.rgba(paint.UI["gold"]), width=6)
    return cover


MEDAL_RIBBONS = [((40, 110, 60), (220, 200, 120)), ((50, 70, 140), (220, 220, 230)), ((150, 40, 40), (250, 210, 90))]


def medal(colour, ribbon, left):
    """A medal on its ribbon, 100 x 100 from left: the ribbon's two tails
    from the top, a round medal with a rim and a raised star low on its face;
    the face round the middle (50, 50) stays flat."""
    layer = Image.new("RGBA", (600, 100), (0, 0, 0, 0))
    tone, stripe = ribbon
    for tail in ([(22, 0), (44, 0), (60, 40), (44, 44)], [(78, 0), (56, 0), (40, 40), (56, 44)]):
        points = [(left + x, y) for x, y in tail]
        paint.soft_shape(layer, lambda d, p=points: d.polygon(p, fill=255), tone, blur=0.5)
        middle = [((points[0][0] + points[1][0]) / 2.0, 0), ((points[2][0] + points[3][0]) / 2.0, 42)]
        paint.soft_shape(layer, lambda d, m=middle: d.line(m, fill=255, width=4), stripe, blur=0.5)
    rim = paint.mix(colour, (0, 0, 0), 0.35)
    paint.soft_shape(layer, lambda d: d.ellipse((left + 12, 22, left + 88, 98), fill=255), rim, blur=0.6)
    paint.soft_shape(layer, lambda d: d.ellipse((left + 17, 27, left + 83, 93), fill=255), paint.mix(colour,
                     (255, 255, 255), 0.35), blur=0.6)
    paint.soft_shape(layer, lambda d: d.ellipse((left + 20, 30, left + 80, 90), fill=255), colour)
    star = [(left + 50 + r * math.sin(math.radians(36 * k)), 72 - r * math.cos(math.radians(36 * k)))
            for k, r in zip(range(10), (13, 5.5) * 5)]
    paint.soft_shape(layer, lambda d: d.polygon(star, fill=255), paint.mix(colour, (255, 255, 255), 0.45), blur=0.4)
    return layer


def book_medals():
    """The three medals, then the empty place of each: its outline pressed
    into the page."""
    sheet = Image.new("RGBA", (600, 100), (0, 0, 0, 0))
    for i, (colour, ribbon) in enumerate(zip(BOOK_MEDALS, MEDAL_RIBBONS)):
        sheet.alpha_composite(medal(colour, ribbon, i * 100))
        place = medal(paint.UI["parchment_dark"], (paint.UI["parchment_dark"],) * 2, 300 + i * 100)
        sheet.alpha_composite(Image.blend(Image.new("RGBA", place.size, (0, 0, 0, 0)), place, 0.6))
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
    # The left page's lower part, which hides the cover once it has slid
    # down: the page from the cover's lowest place to the book's edge.
    fore = page.crop((0, BOOK_FORE_TOP, 600, 700))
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
MAP_PLACES = {"shore": (430, 560), "cellar": (640, 720)}
MAP_NAMES = {"shore": "The Shore", "cellar": "The Cellar"}


def map_chart():
    """The bay drawn in ink on parchment: the sea and its coast, the shore's
    beach with the boathouse, a lighthouse on the headland, the cellar in
    dashed lines below the shore's land with the path down to it, a compass,
    the title and each location's name under its seal."""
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
    map_cellar(chart)
    compass = (1180, 140)
    for angle in range(0, 360, 45):
        reach = 70 if angle % 90 == 0 else 40
        tip = (compass[0] + reach * math.sin(math.radians(angle)), compass[1] - reach * math.cos(math.radians(angle)))
        paint.soft_shape(chart, lambda d, tip=tip: d.line((compass, tip), fill=255, width=3), paint.UI["ink"],
                         blur=0.5)
    paint.gold_text(chart, (420, 70), "The Bay of Emberhollow", 44)
    for name, (x, y) in MAP_PLACES.items():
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
    paint.save_png(close_button(48), os.path.join(folder, "map_close_button.png"))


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


def write_cutscene_pictures(data):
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


def write_trophy_pictures(data):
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


# --- The strategy guide (gui/strategy_guide.gui, strategy_guide/guide.xml):
# its ground, the dark ground behind a screenshot opened large, the
# thumbnails' frame, and the screenshots with their thumbnails.

GUIDE_SCREEN = (960, 600)
GUIDE_THUMBNAIL = (232, 145)
GUIDE_SCREENS = {"shore": shore_background, "attic": attic_guide_view, "garden": garden_background,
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
    """The difficulty screen's and the rate prompt's own ground, 640 x 800:
    parchment in a wooden frame, over the menu's board."""
    return framed_ground((640, 800))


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


def write_extras_pictures(data, home):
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
    lighthouse = shore_card(titled=False).convert("RGB").resize((WORLD_W, WORLD_H), Image.LANCZOS)
    write_jpeg(os.path.join(data, "images", "worlds", "lighthouse", "lighthouse_background.jpg"),
               picture_bytes(lighthouse))
    for suffix, size in WALLPAPER_SIZES.items():
        write_jpeg(os.path.join(home, "wallpapers_en-us", "Emberhollow_Wistmere_01_%s.jpg" % suffix),
                   picture_bytes(wallpaper(size)))


if __name__ == "__main__":
    main()
