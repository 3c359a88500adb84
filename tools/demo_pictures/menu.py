"""The menu's pictures: its first ground; the menu world behind the main
menu (models/menu_*.model): the bay, the lantern that pulses on its post and
the gull that crosses; and the main menu's difficulty screen and rate prompt
(gui/mainmenu.gui, gui/mainmenu_rate_now_tablet.gui).

images/menu_background.png  a moonlit bay in deep blue and gold, for the menu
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
images/menu/menu_black_area.png  the ground of the main menu's difficulty
                          screen and rate prompt, 640 x 800: parchment in a
                          wooden frame, laid over the menu's board
images/menu/rate_now_page_1.png .. rate_now_page_6.png  the rate prompt's six
                          pages, 400 x 250, each its own colour with its
                          number in gold"""
import os
import random

from PIL import Image

import demo_paint as paint

from .dialogs import framed_ground
from .output import picture_bytes, write_jpeg
from .probes import check_probes
from .world import WORLD_H, WORLD_W, cutout, lightning_flash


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


def write_pictures(data):
    paint.save_png(menu_background(), os.path.join(data, "images", "menu_background.png"))
    write_menu_world_pictures(data)
    write_menu_screen_pictures(data)
