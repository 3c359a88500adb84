"""The script's speech bubbles (gui/bubble.gui, gui/bubble_tutorial.gui).

images/bubble/bubble.png, bubble_tutorial.png  the script's speech bubbles
                          (gui/bubble.gui, gui/bubble_tutorial.gui): a sheet
                          of rows top, middle, bottom, each a left piece, a
                          middle strip as wide as the widest middle piece and
                          a right piece; flat opaque parchment (246, 232, 196)
                          (BUBBLE_FILL) in a wooden rim; a pixel test reads
                          the fill back above the bottom edge of the screen
images/bubble/click.png   the "click" sign of bubbles closed by a click, 20 x 20"""
import os
import sys

from PIL import Image, ImageDraw

import demo_paint as paint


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


def write_pictures(data):
    folder = os.path.join(data, "images", "bubble")
    for name, (edge, rows, widest) in BUBBLE_SHEETS.items():
        sheet = bubble_sheet(edge, rows, widest)
        if sheet.getpixel((edge + 5, sum(rows) - 8))[:3] != BUBBLE_FILL:
            sys.exit("%s: the bottom row's middle is not the fill" % name)
        paint.save_png(sheet, os.path.join(folder, name + ".png"))
    paint.save_png(bubble_click(), os.path.join(folder, "click.png"))
