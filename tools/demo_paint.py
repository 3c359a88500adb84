"""The drawing kit of tools/make_demo_pictures.py: gradients, soft shapes,
shadows, a vignette, noise textures and outlined text over Pillow, and the
palettes that give every location and the interface one look.

Everything is deterministic: noise comes from seeded generators, and PNGs are
written without time stamps, so a rerun writes the same bytes."""
import os
import sys
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT_FONT = os.path.join(HERE, "..", "demo", "data", "fonts", "DejaVuSans.ttf")
# Titles take the bold face of the same family, from the system's fonts.
BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# One palette per location, and one look for the interface.
SHORE = {
    "sky_top": (34, 28, 74), "sky_mid": (112, 62, 120), "sky_low": (238, 138, 92), "sun": (255, 214, 140),
    "cloud": (196, 110, 138), "headland": (58, 40, 78), "sea_far": (46, 112, 128), "sea_near": (22, 78, 96),
    "foam": (236, 232, 214), "sand_wet": (150, 110, 80), "sand": (240, 206, 148), "sand_dark": (206, 162, 108),
    "rock": (88, 76, 90),
}
CELLAR = {
    "stone_dark": (44, 42, 48), "stone": (92, 88, 92), "stone_light": (140, 132, 126), "lamp": (255, 196, 110),
    "lamp_glow": (176, 112, 52), "wood": (96, 62, 38),
}
MENU = {
    "deep": (14, 22, 54), "blue": (30, 52, 110), "light": (64, 100, 168), "gold": (232, 190, 92),
    "gold_dark": (150, 104, 40),
}
UI = {
    "wood_dark": (62, 38, 22), "wood": (118, 76, 42), "wood_light": (160, 112, 64), "parchment": (246, 232, 196),
    "parchment_dark": (222, 198, 150), "gold": (240, 198, 96), "gold_dark": (156, 110, 40), "ink": (54, 36, 24),
}


def mix(a, b, t):
    """The colour a part t of the way from a to b (any number of channels)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def flat(size, colour, alpha=255):
    return Image.new("RGBA", size, rgba(colour, alpha))


def vertical_gradient(size, stops):
    """A picture whose rows run through the stops [(t, colour), ...], t from 0
    at the top to 1 at the bottom."""
    width, height = size
    column = []
    for y in range(height):
        t = y / float(max(1, height - 1))
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1 or (t1, c1) == stops[-1]:
                part = (t - t0) / float(t1 - t0) if t1 > t0 else 1.0
                column.append(rgba(mix(c0, c1, min(1.0, max(0.0, part)))))
                break
    strip = Image.new("RGBA", (1, height))
    strip.putdata(column)
    return strip.resize(size, Image.NEAREST)


def radial_mask(size, centre, radius, falloff=1.0):
    """An "L" mask, 255 at the centre fading to 0 at the radius (an ellipse
    when the radius is a pair); falloff above 1 keeps the middle fuller."""
    rx, ry = radius if isinstance(radius, tuple) else (radius, radius)
    # Pillow's radial gradient: 0 at the centre of 256 x 256, 255 at 128 away.
    ramp = Image.radial_gradient("L").point(lambda v: int(255 * max(0.0, 1.0 - v / 128.0) ** (1.0 / falloff)))
    ramp = ramp.resize((max(1, int(2 * rx)), max(1, int(2 * ry))), Image.BILINEAR)
    mask = Image.new("L", size, 0)
    mask.paste(ramp, (int(centre[0] - rx), int(centre[1] - ry)))
    return mask


def glow(canvas, centre, radius, colour, strength=1.0, falloff=1.0):
    """Lights the canvas towards the colour around a point."""
    fill(canvas, radial_mask(canvas.size, centre, radius, falloff), colour, strength)


def shape_mask(size, draw, blur=0):
    """An "L" mask of what draw(ImageDraw) paints in 255, its edge softened."""
    mask = Image.new("L", size, 0)
    draw(ImageDraw.Draw(mask))
    if not blur:
        return mask
    box = mask.getbbox()
    if box is None:
        return mask
    # Only the shape's surroundings need the blur.
    reach = int(3 * blur) + 2
    box = (max(0, box[0] - reach), max(0, box[1] - reach), min(size[0], box[2] + reach), min(size[1], box[3] + reach))
    mask.paste(mask.crop(box).filter(ImageFilter.GaussianBlur(blur)), box[:2])
    return mask


def fill(canvas, mask, paint, opacity=1.0):
    """Paints a colour or a picture of the canvas' size through the mask."""
    box = mask.getbbox()
    if box is None:
        return
    if opacity != 1.0:
        mask = mask.crop(box).point(lambda v: int(v * opacity))
    else:
        mask = mask.crop(box)
    layer = paint.crop(box) if isinstance(paint, Image.Image) else Image.new("RGBA", mask.size, rgba(paint))
    canvas.paste(layer, box[:2], mask)


def soft_shape(canvas, draw, paint, blur=0, opacity=1.0):
    """A shape drawn by draw(ImageDraw), filled with the paint, soft-edged."""
    fill(canvas, shape_mask(canvas.size, draw, blur), paint, opacity)


def shadow_of(layer, offset=(4, 6), blur=6, opacity=0.5, colour=(0, 0, 0)):
    """The soft shadow an RGBA layer casts, as a layer of its own size."""
    alpha = layer.getchannel("A").point(lambda v: int(v * opacity))
    shadow = Image.new("RGBA", layer.size, rgba(colour, 0))
    moved = Image.new("L", layer.size, 0)
    moved.paste(alpha, offset)
    shadow.putalpha(moved.filter(ImageFilter.GaussianBlur(blur)) if blur else moved)
    return shadow


def with_shadow(canvas, layer, position=(0, 0), **shadow):
    """Composes the layer with its drop shadow onto the canvas."""
    canvas.alpha_composite(shadow_of(layer, **shadow), position)
    canvas.alpha_composite(layer, position)


def vignette(canvas, strength=0.55, colour=(0, 0, 0)):
    """Darkens the picture towards its corners."""
    width, height = canvas.size
    inner = radial_mask(canvas.size, (width / 2.0, height / 2.0), (width * 0.75, height * 0.75), 0.6)
    mask = inner.point(lambda v: int(255 * strength * (1.0 - v / 255.0) ** 1.6))
    fill(canvas, mask, colour)


def noise(size, seed, cell=16, octaves=3):
    """Smooth value noise as an "L" picture around 128, the same for a seed."""
    width, height = size
    rng = random.Random(seed)
    total = Image.new("L", size, 128)
    amplitude = 1.0
    for octave in range(octaves):
        step = max(1, cell >> octave)
        grid_w, grid_h = width // step + 2, height // step + 2
        grid = Image.new("L", (grid_w, grid_h))
        grid.putdata([rng.randrange(256) for _ in range(grid_w * grid_h)])
        layer = grid.resize((grid_w * step, grid_h * step), Image.BICUBIC).crop((0, 0, width, height))
        amplitude *= 0.5
        total = Image.blend(total, layer, amplitude / (amplitude + 0.5) if octave else 0.6)
    return total


def textured(size, dark, light, seed, cell=16, octaves=3, contrast=1.0):
    """A surface between two colours by noise: sand, stone or wood."""
    grain = noise(size, seed, cell, octaves)
    if contrast != 1.0:
        grain = grain.point(lambda v: max(0, min(255, int(128 + (v - 128) * contrast))))
    return Image.composite(flat(size, light), flat(size, dark), grain)


def stretched(picture, size):
    """A texture drawn small and stretched: wood grain from noise."""
    return picture.resize(size, Image.BICUBIC)


def font(size, bold=False):
    return ImageFont.truetype(BOLD_FONT if bold else TEXT_FONT, size)


def outlined_text(canvas, position, text, size, colour, outline, width=3, anchor="mm", shadow=True, bold=False):
    """Text in the demo's face with an outline and a soft drop shadow."""
    face = font(size, bold)
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    ImageDraw.Draw(layer).text(position, text, font=face, fill=rgba(colour), anchor=anchor, stroke_width=width,
                               stroke_fill=rgba(outline))
    if shadow:
        canvas.alpha_composite(shadow_of(layer, offset=(3, 5), blur=5, opacity=0.6))
    canvas.alpha_composite(layer)


def gold_text(canvas, position, text, size, anchor="mm", width=3):
    """Gold letters lit from above, outlined in dark wood: titles and labels."""
    face = font(size, bold=True)
    shape = shape_mask(canvas.size, lambda d: d.text(position, text, font=face, fill=255, anchor=anchor))
    outline = shape_mask(canvas.size, lambda d: d.text(position, text, font=face, fill=255, anchor=anchor,
                                                       stroke_width=width, stroke_fill=255))
    top, bottom = (shape.getbbox() or (0, 0, 1, canvas.size[1]))[1::2]
    height = float(canvas.size[1])
    light = vertical_gradient(canvas.size, [
        (0.0, (255, 246, 200)), (top / height, (255, 246, 200)), ((top + bottom) / 2.0 / height, UI["gold"]),
        (bottom / height, (190, 120, 40)), (1.0, (190, 120, 40))])
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    layer.paste(flat(canvas.size, UI["wood_dark"]), (0, 0), outline)
    layer.paste(light, (0, 0), shape)
    with_shadow(canvas, layer, offset=(3, 5), blur=5, opacity=0.6)


def frame(canvas, box, radius, border, wood=UI["wood"], inner=None):
    """A wooden frame with a gold bead inside; inner paints its inside."""
    x0, y0, x1, y1 = box
    soft_shape(canvas, lambda d: d.rounded_rectangle(box, radius, fill=255), UI["wood_dark"])
    soft_shape(canvas, lambda d: d.rounded_rectangle((x0 + 1, y0 + 1, x1 - 1, y1 - 1), radius, fill=255), wood)
    b = border
    soft_shape(canvas, lambda d: d.rounded_rectangle((x0 + b - 1, y0 + b - 1, x1 - b + 1, y1 - b + 1),
                                                     max(0, radius - b), fill=255), UI["gold"])
    if inner is not None:
        soft_shape(canvas, lambda d: d.rounded_rectangle((x0 + b, y0 + b, x1 - b, y1 - b), max(0, radius - b),
                                                         fill=255), inner)


# Optimised PNGs for the committed pictures; quick ones (the same pixels,
# bigger files) where only the drawing matters, as in the tests.
PNG_OPTIONS = {"optimize": True}


def quick_png():
    PNG_OPTIONS.clear()
    PNG_OPTIONS["compress_level"] = 1


def save_png(picture, path):
    """Writes a PNG with no time stamp or other varying chunk."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture.save(path, "PNG", **PNG_OPTIONS)


def save_opaque_png(picture, path):
    """Writes a picture without a transparent pixel as RGB: the game then
    draws it without blending, which a software renderer does far faster."""
    if picture.mode == "RGBA" and picture.getchannel("A").getextrema() != (255, 255):
        sys.exit(path + ": an opaque picture has transparent pixels")
    save_png(picture.convert("RGB"), path)
