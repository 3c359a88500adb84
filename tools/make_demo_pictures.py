#!/usr/bin/env python3
"""Draws the demo game's pictures and writes them below demo/data/:
    tools/make_demo_pictures.py [home folder, default demo]

images/dummy.jpg          the fall-back picture put in place of a picture that
                          cannot be loaded: a magenta and black checkerboard
                          with a white cross, plain to see on any screen
images/menu_background.png  a dusk gradient with a horizon, for the menu
images/hud_panel.png      a half-transparent framed panel shared by the menu
                          and the game's common block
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

images/cursors/*.png      the pictures of the game's cursors (gui/pointer.gui)
cursors/*.cur, watch.ani  the same cursors as Windows cursor files: 32-bit
                          with alpha, PNG and monochrome; the watch turns its
                          hand in four frames
images/brightness_*.png   the halves of the extra-brightness overlay
images/widgets/*.png      the toolkit's demo widgets of gui/widgets.gui: a
                          framed button in its four looks, a round button with
                          its hit mask, a check box, a picture, an indicator
                          bar, an animated spinner, a slider knob and the
                          pieces of a bubble
images/widgets/bubble_middle.png  the bubble's middle pieces: one strip per row
                          (top, middle, bottom) as wide as the widest piece,
                          so that each piece is as wide as its name says

PNG is written with the standard library; the JPEG is drawn as PNG and
turned into a baseline JPEG by ImageMagick's convert."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def png_bytes(width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def dummy(x, y):
    size = 128
    cross = abs(x - y) < 3 or abs(x + y - (size - 1)) < 3
    border = x < 4 or y < 4 or x >= size - 4 or y >= size - 4
    if cross or border:
        return (255, 255, 255, 255)
    return (255, 0, 255, 255) if ((x // 16) + (y // 16)) % 2 == 0 else (0, 0, 0, 255)


def menu_background(x, y):
    width, height, horizon = 256, 160, 112
    if y < horizon:
        t = y / float(horizon)
        return (int(40 + 180 * t), int(30 + 70 * t), int(90 + 40 * (1 - t)), 255)
    t = (y - horizon) / float(height - horizon)
    shade = 1.0 - 0.5 * t
    return (int(30 * shade), int(60 * shade), int(40 * shade), 255)


def hud_panel(x, y):
    width, height = 128, 48
    edge = min(x, y, width - 1 - x, height - 1 - y)
    if edge < 2:
        return (200, 170, 90, 255)  # gold frame
    return (20, 24, 40, 192)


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

# The toolkit's demo widgets (gui/widgets.gui).
BUTTON_W, BUTTON_H = 160, 48
BUTTON_LOOKS = [(40, 90, 160), (70, 130, 210), (20, 50, 110), (110, 110, 110)]  # normal, over, pressed, disabled


def widgets_button(x, y):
    """The four looks of a framed button, one below the other."""
    look = BUTTON_LOOKS[y // BUTTON_H]
    local_x, local_y = x, y % BUTTON_H
    edge = min(local_x, local_y, BUTTON_W - 1 - local_x, BUTTON_H - 1 - local_y)
    if edge < 3:
        return (230, 210, 150, 255)
    return look + (255,)


ROUND = 96


def inside_circle(x, y, size):
    centre = (size - 1) / 2.0
    return (x - centre) ** 2 + (y - centre) ** 2 <= (size / 2.0 - 1) ** 2


def widgets_round_button(x, y):
    """A round button, normal and hovered side by side; transparent corners."""
    local_x = x % ROUND
    if not inside_circle(local_x, y, ROUND):
        return (0, 0, 0, 0)
    return (200, 80, 60, 255) if x < ROUND else (240, 130, 90, 255)


def widgets_round_mask(x, y):
    """Where the round button takes clicks: white inside the circle."""
    return (255, 255, 255, 255) if inside_circle(x, y, ROUND) else (0, 0, 0, 255)


def widgets_check_box(x, y):
    """An empty and a ticked box, 32 pixels each, side by side."""
    local_x = x % 32
    edge = min(local_x, y, 31 - local_x, 31 - y)
    if edge < 2:
        return (230, 230, 230, 255)
    ticked = x >= 32 and (abs(local_x - y) < 3 or abs(local_x + y - 31) < 3) and 6 <= y <= 25
    return (60, 200, 90, 255) if ticked else (30, 30, 40, 255)


def widgets_picture(x, y):
    """A framed emblem: a diamond on a dark field."""
    width, height = 120, 80
    edge = min(x, y, width - 1 - x, height - 1 - y)
    if edge < 2:
        return (200, 170, 90, 255)
    if abs(x - width / 2.0) / 40.0 + abs(y - height / 2.0) / 30.0 <= 1.0:
        return (90, 180, 220, 255)
    return (25, 30, 50, 255)


def widgets_indicator(x, y):
    """A bar that fills from the left: a gradient from red to green."""
    t = x / 199.0
    return (int(220 * (1 - t)), int(200 * t), 40, 255)


def widgets_spinner(x, y):
    """Eight frames of a turning spoke in a 4 x 2 grid of 32-pixel cells."""
    frame = (y // 32) * 4 + x // 32
    local_x, local_y = x % 32 - 15.5, y % 32 - 15.5
    if local_x * local_x + local_y * local_y > 15 * 15:
        return (0, 0, 0, 0)
    angle = frame * math.pi / 4
    # distance from the spoke's line through the centre in the frame's direction
    along = local_x * math.cos(angle) + local_y * math.sin(angle)
    across = abs(-local_x * math.sin(angle) + local_y * math.cos(angle))
    if along > 0 and across < 3:
        return (250, 220, 120, 255)
    return (60, 60, 80, 255)


KNOB = 24
# The knob's looks, left to right: normal, over, pressed, disabled.
KNOB_LOOKS = ((220, 220, 240), (250, 250, 255), (250, 220, 120), (120, 120, 130))


def widgets_slider_knob(x, y):
    """A round knob of 24 pixels in each of its four looks, side by side."""
    if not inside_circle(x % KNOB, y, KNOB):
        return (0, 0, 0, 0)
    return KNOB_LOOKS[x // KNOB] + (255,)


def widgets_bubble(x, y):
    """A 3 x 3 sheet of 16-pixel bubble pieces: corners rounded, a border."""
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
        return (60, 50, 40, 255)
    return (250, 245, 225, 240)


BUBBLE_MIDDLE_WIDEST = 653  # of the standard middle pieces 653, 200, 100, 50, 20 and 10


def widgets_bubble_middle(x, y):
    """The middle column of the bubble sheet drawn out to the widest piece."""
    return widgets_bubble(16 + x % 16, y)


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
    home = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                "demo")
    data = os.path.join(home, "data")
    write_jpeg(os.path.join(data, "images", "dummy.jpg"), png_bytes(128, 128, dummy))
    write(os.path.join(data, "images", "menu_background.png"), png_bytes(256, 160, menu_background))
    write(os.path.join(data, "images", "hud_panel.png"), png_bytes(128, 48, hud_panel))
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

    widgets = os.path.join(data, "images", "widgets")
    write(os.path.join(widgets, "button.png"), png_bytes(BUTTON_W, BUTTON_H * 4, widgets_button))
    write(os.path.join(widgets, "round_button.png"), png_bytes(ROUND * 2, ROUND, widgets_round_button))
    write(os.path.join(widgets, "round_mask.png"), png_bytes(ROUND, ROUND, widgets_round_mask))
    write(os.path.join(widgets, "check_box.png"), png_bytes(64, 32, widgets_check_box))
    write(os.path.join(widgets, "picture.png"), png_bytes(120, 80, widgets_picture))
    write(os.path.join(widgets, "indicator.png"), png_bytes(200, 20, widgets_indicator))
    write(os.path.join(widgets, "spinner.png"), png_bytes(128, 64, widgets_spinner))
    write(os.path.join(widgets, "slider_knob.png"), png_bytes(KNOB * len(KNOB_LOOKS), KNOB, widgets_slider_knob))
    write(os.path.join(widgets, "bubble.png"), png_bytes(48, 48, widgets_bubble))
    write(os.path.join(widgets, "bubble_middle.png"),
          png_bytes(BUBBLE_MIDDLE_WIDEST, 48, widgets_bubble_middle))
    write_cursor_content(data)
    write_splash_pictures(data)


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
        return (lambda x, y: _in_polygon(x + 0.5, y + 0.5, arrow)), (255, 255, 255)
    if name in ("up", "down", "left", "right"):
        return _arrow(name), (250, 220, 90)
    if name == "magnifier":
        def lens(x, y):
            d = math.hypot(x - 12, y - 12)
            return d <= 10 or (x - y > -3 and x - y < 3 and x > 17 and x < 30)
        return lens, (170, 210, 255)
    if name in ("question", "push"):
        # The monochrome cursors: a ring or a square.
        if name == "question":
            return (lambda x, y: 6 <= math.hypot(x - 16, y - 16) <= 12), (255, 255, 255)
        return (lambda x, y: 6 <= x <= 25 and 6 <= y <= 25), (255, 255, 255)
    colours = {"actuation": (240, 140, 60), "pick_up": (120, 220, 120), "grab": (200, 160, 120),
               "ability": (200, 120, 240)}
    return (lambda x, y: math.hypot(x - 16, y - 16) <= 12), colours[name]


def cursor_pixel(name):
    """The cursor's picture: its fill with a dark outline on a clear ground."""
    covered, fill = _cursor_shape(name)

    def pixel(x, y):
        if not covered(x, y):
            return (0, 0, 0, 0)
        edge = any(not (0 <= nx < CURSOR_SIZE and 0 <= ny < CURSOR_SIZE) or not covered(nx, ny)
                   for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))
        return (20, 20, 30, 255) if edge else fill + (255,)
    return pixel


def watch_pixel(frame):
    """A clock face whose hand stands a quarter further on each frame."""
    angle = frame * math.pi / 2 - math.pi / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
        if d > 13:
            return (0, 0, 0, 0)
        if d > 11:
            return (20, 20, 30, 255)
        along = (x + 0.5 - 16) * math.cos(angle) + (y + 0.5 - 16) * math.sin(angle)
        across = abs(-(x + 0.5 - 16) * math.sin(angle) + (y + 0.5 - 16) * math.cos(angle))
        if 0 <= along <= 9 and across < 1.6:
            return (200, 40, 40, 255)
        return (250, 245, 230, 255)
    return pixel


def _mask_rows(width, height, clear):
    """The AND mask of a bitmap entry, bottom row first: 1 where the screen shows."""
    stride = (width + 31) // 32 * 4
    out = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            if clear(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def _bitmap_header(width, height, bits, palette_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, palette_size, 0)


def dib_alpha(width, height, pixel):
    """A 32-bit bitmap entry with its alpha channel (and the AND mask to match)."""
    rows = bytearray()
    for y in reversed(range(height)):
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes([b, g, r, a])
    return (_bitmap_header(width, height, 32, 0) + bytes(rows)
            + _mask_rows(width, height, lambda x, y: pixel(x, y)[3] == 0))


def dib_mono(width, height, pixel):
    """A 1-bit bitmap entry: white where the picture is light, the AND mask
    clear where it is transparent."""
    stride = (width + 31) // 32 * 4
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            if a and r + g + b > 384:
                row[x // 8] |= 0x80 >> (x % 8)
        rows += row
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    return (_bitmap_header(width, height, 1, 2) + palette + bytes(rows)
            + _mask_rows(width, height, lambda x, y: pixel(x, y)[3] == 0))


def cur_bytes(entries, kind=2):
    """An icon directory (kind 2: cursor) of (width, height, hot x, hot y, entry bytes)."""
    header = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    directory, bodies = b"", b""
    for width, height, hot_x, hot_y, body in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, hot_x, hot_y, len(body),
                                 offset + len(bodies))
        bodies += body
    return header + directory + bodies


def _riff_chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def ani_bytes(frames, jiffies, sequence=None, display_rate=10):
    """An animated cursor: "anih", "rate", an optional "seq " and the frames
    (cursor files) in LIST "fram"."""
    steps = len(sequence) if sequence is not None else len(frames)
    flags = 1 | (2 if sequence is not None else 0)
    header = struct.pack("<9I", 36, len(frames), steps, 0, 0, 0, 0, display_rate, flags)
    body = b"ACON" + _riff_chunk(b"anih", header)
    if jiffies is not None:
        body += _riff_chunk(b"rate", struct.pack("<%dI" % steps, *jiffies))
    if sequence is not None:
        body += _riff_chunk(b"seq ", struct.pack("<%dI" % steps, *sequence))
    body += _riff_chunk(b"LIST", b"fram" + b"".join(_riff_chunk(b"icon", frame) for frame in frames))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def cursor_file(name):
    (hot_x, hot_y), kind = CURSORS[name]
    pixel = cursor_pixel(name)
    size = CURSOR_SIZE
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
        write(os.path.join(cursors, name + ".cur"), cursor_file(name))
        write(os.path.join(pictures, name + ".png"), png_bytes(CURSOR_SIZE, CURSOR_SIZE, cursor_pixel(name)))
    watch = [cur_bytes([(CURSOR_SIZE, CURSOR_SIZE, WATCH_HOT[0], WATCH_HOT[1],
                         dib_alpha(CURSOR_SIZE, CURSOR_SIZE, watch_pixel(frame)))]) for frame in range(WATCH_FRAMES)]
    write(os.path.join(cursors, "watch.ani"), ani_bytes(watch, WATCH_JIFFIES))
    write(os.path.join(pictures, "watch.png"), png_bytes(CURSOR_SIZE, CURSOR_SIZE, watch_pixel(0)))
    # The brightness overlay: two halves of the window, each half a picture.
    write(os.path.join(data, "images", "brightness_additive.png"), png_bytes(683, 854, solid((24, 24, 24))))
    write(os.path.join(data, "images", "brightness_overlay.png"), png_bytes(683, 854, solid((150, 150, 150))))


# The splash screen's pictures: full-screen with the 85 pixels the screens
# reach above the window, each of three upright colour bands that a test can
# tell apart by reading the window back.
SPLASH_W, SPLASH_H = 1366, 939
SPLASH_BANDS = (
    ((200, 40, 40), (40, 180, 60), (50, 70, 210)),
    ((230, 200, 40), (150, 50, 170), (40, 190, 200)),
)


def write_splash_pictures(data):
    """images/splash_1.png and images/splash_2.png for splash_widescreens.xml."""
    third = SPLASH_W // 3
    for number, bands in enumerate(SPLASH_BANDS, 1):
        row = bytearray()
        for x in range(SPLASH_W):
            row.extend(bands[min(x // third, 2)] + (255,))
        write(os.path.join(data, "images", "splash_%d.png" % number),
              png_bytes(SPLASH_W, SPLASH_H, lambda x, y, row=row: row[4 * x:4 * x + 4]))


if __name__ == "__main__":
    main()
