"""The journal book (gui/book.gui).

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
images/book/book_tab.png, book_info_button.png  the story tabs (96 x 48) and
                          the info button (48 x 48): the dialogs' button
                          drawn to each size, in its four looks one below
                          the other"""
import math
import os
import sys

from PIL import Image, ImageDraw

import demo_paint as paint

from .dialogs import dialog_button


BOOK_MEDAL_GREEN = (62, 170, 84)
BOOK_FORE_TOP = 654 - 135  # the opened cover's top on the left page, which starts at 135
BOOK_MEDALS = [BOOK_MEDAL_GREEN, (196, 200, 208), (236, 186, 64)]
BOOK_TAB = (96, 48)
BOOK_INFO_BUTTON = (48, 48)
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


def write_pictures(data):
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
    # Buttons of their own size: a piece of a wider button would lose its
    # right edge.
    paint.save_png(dialog_button(BOOK_TAB), os.path.join(folder, "book_tab.png"))
    paint.save_png(dialog_button(BOOK_INFO_BUTTON), os.path.join(folder, "book_info_button.png"))
