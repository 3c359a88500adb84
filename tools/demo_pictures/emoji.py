"""Things drawn from the colour emoji font (fonts-noto-color-emoji), warmed
and softened towards the demo's painted look."""
from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_SIZE = 109  # the font's one bitmap size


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
