"""The items: recognisable objects drawn from the colour emoji font,
warmed and outlined so that they sit in a painted scene, each with a soft
shadow, and the dark silhouette of each for the silhouette scenes.

images/items/<name>.png, <name>_shade.png  the items (ITEMS: key, coin,
                          candle, letter, shell, ..., and the
                          journal's medal pieces), 96 x 96 with a soft
                          shadow, and their dark silhouettes; drawn from the
                          colour emoji font, whose licence goes beside them
                          (LICENSE-emoji.txt)"""
import os

from PIL import Image, ImageFilter

import demo_paint as paint

from .emoji import emoji, painted
from .output import write

EMOJI_LICENCE = "/usr/share/doc/fonts-noto-color-emoji/copyright"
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


def write_pictures(data):
    """images/items/<name>.png and <name>_shade.png, and the font's licence."""
    folder = os.path.join(data, "images", "items")
    for name, code in ITEMS:
        item, shade = item_layers(code)
        paint.save_png(item, os.path.join(folder, name + ".png"))
        paint.save_png(shade, os.path.join(folder, name + "_shade.png"))
    with open(EMOJI_LICENCE, "rb") as licence:
        write(os.path.join(folder, "LICENSE-emoji.txt"), licence.read())
