#!/usr/bin/python3
"""Draws the demo game's pictures and writes them below demo/data/:
    tools/make_demo_pictures.py [--quick] [home folder, default demo]
--quick writes the same pictures into bigger, quickly compressed PNGs.
Needs Pillow (python3-pil) and the colour emoji font (fonts-noto-color-emoji);
the drawing kit and the palettes are in tools/demo_paint.py, the PNG and
cursor files written by hand in tools/demo_files.py. A rerun writes
the same bytes: the noise is seeded and the PNGs carry no time stamps.

Each screen or group of screens is drawn by its own module of
tools/demo_pictures/, whose notes list the pictures it writes and the points
the pixel tests read from them:
    basics      the fall-back picture, the panel, the showcase's pictures
    effects     the particles and the hints' rings, arrows and glint star
    cursors     the game window's cursors and the brightness overlay
    items       the items and their silhouettes
    splash      the splash screen's cards
    widgets     the toolkit's demo widgets
    world       what the worlds share: their size, cut-outs, the lightning
    shore       the shore and its close-up chest
    cellar      the cellar, its cabinet and the shelf scene, the glyph wall
    tiles       the mini-game "tiles" and its panel in the cellar
    ability     the ability's music sheet and signs
    garden      the silhouette scene "garden"
    attic       the list scene "attic"
    loading     the loading screens
    dialogs     the in-game dialogs and the close-up window's borders
    hud         the HUD, the slide-in notices and the ability's phases
    menu        the menu's ground, the menu world and the menu screens
    bubbles     the script's speech bubbles
    journal     the journal book
    map_dialog  the map dialog
    cutscene    the intro cut-scene
    trophies    the achievements page
    guide       the strategy guide
    extras      the extras screens and the wallpapers
output writes the files and probes checks the probes.

The JPEG is drawn as PNG and turned into a baseline JPEG by ImageMagick's
convert."""
import os
import sys

import demo_paint as paint
from demo_pictures import (ability, attic, basics, bubbles, cellar, cursors, cutscene, dialogs, effects, extras,
                           garden, guide, hud, items, journal, loading, map_dialog, menu, shore, splash, tiles,
                           trophies, widgets, world)


def main():
    arguments = sys.argv[1:]
    if arguments[:1] == ["--quick"]:
        paint.quick_png()
        arguments = arguments[1:]
    home = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo")
    data = os.path.join(home, "data")
    basics.write_pictures(data)
    effects.write_pictures(data)
    cursors.write_pictures(data)
    items.write_pictures(data)
    shore_card = splash.shore_card()
    splash.write_pictures(data, shore_card)
    widgets.write_pictures(data, shore_card)
    world.write_pictures(data)
    shore.write_pictures(data)
    cellar.write_pictures(data)
    tiles.write_pictures(data)
    ability.write_pictures(data)
    loading.write_pictures(data)
    dialogs.write_pictures(data)
    hud.write_pictures(data)
    garden.write_pictures(data)
    attic.write_pictures(data)
    menu.write_pictures(data)
    bubbles.write_pictures(data)
    journal.write_pictures(data)
    cutscene.write_pictures(data)
    trophies.write_pictures(data)
    guide.write_pictures(data)
    extras.write_pictures(data, home)
    # The map's travel buttons show the locations' backgrounds as written
    # above, the bonus chapter's lighthouse by the extras.
    map_dialog.write_pictures(data)


if __name__ == "__main__":
    main()
