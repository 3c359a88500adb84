"""The strategy guide (gui/strategy_guide.gui, strategy_guide/guide.xml):
its ground, the dark ground behind a screenshot opened large, the
thumbnails' frame, and the screenshots with their thumbnails.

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
                          (232 x 145): the shore, the attic, the garden, the
                          cellar and the bonus chapter's lighthouse as their
                          backgrounds show them"""
import os

from PIL import Image

import demo_paint as paint

from .attic import attic_guide_view
from .cellar import cellar_background
from .extras import lighthouse_background
from .garden import garden_background
from .output import picture_bytes, write_jpeg
from .shore import shore_background
from .trophies import full_page


GUIDE_SCREEN = (960, 600)
GUIDE_THUMBNAIL = (232, 145)
GUIDE_SCREENS = {"shore": shore_background, "attic": attic_guide_view, "garden": garden_background,
                 "cellar": cellar_background, "lighthouse": lighthouse_background}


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


def write_pictures(data):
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
