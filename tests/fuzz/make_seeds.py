#!/usr/bin/env python3
"""Writes the seed files of the image and cursor decoder fuzz targets into corpus/,
and the damaged game-play saves cut from the golden save.

Small pictures in the main variants of each format: most written by
ImageMagick's convert (a test-only tool), the rest built byte by byte.
Run it from anywhere; it replaces the files it writes. Seeds whose names
start with "refused_" are files the decoder must turn down.
"""
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONVERT = "/usr/bin/convert"


def path(fmt, name):
    return os.path.join(HERE, "corpus", fmt, name)


def write(fmt, name, data):
    with open(path(fmt, name), "wb") as f:
        f.write(data)


def rgba(width, height, alpha):
    out = bytearray()
    for y in range(height):
        for x in range(width):
            a = (x * 29 + y * 53 + 1) & 255 if alpha else 255
            out += bytes([(x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x * y * 13 + 7) & 255, a])
    return bytes(out)


def convert(fmt, name, width, height, alpha, options=(), coder=""):
    raw = path(fmt, name + ".rgba")
    with open(raw, "wb") as f:
        f.write(rgba(width, height, alpha))
    args = [CONVERT, "-size", f"{width}x{height}", "-depth", "8", "rgba:" + raw, *options]
    if not alpha:
        args += ["-alpha", "off"]
    subprocess.run(args + [coder + path(fmt, name)], check=True)
    os.remove(raw)


def png_chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))


def cgbi_png():
    pixels = bytes([0, 64, 32, 16, 128, 9, 8, 7, 0, 50, 40, 30, 255, 200, 100, 50, 100])
    raw = zlib.compressobj(9, zlib.DEFLATED, -15)
    stream = raw.compress(pixels) + raw.flush()
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"CgBI", b"\x50\x00\x20\x06")
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 1, 8, 6, 0, 0, 0))
            + png_chunk(b"IDAT", stream) + png_chunk(b"IEND", b""))


def tga(image_type, width, height, depth, descriptor, body, color_map=b""):
    entries = len(color_map) // 3
    header = struct.pack("<BBBHHBHHHHBB", 0, 1 if entries else 0, image_type, 0, entries, 24 if entries else 0,
                         0, 0, width, height, depth, descriptor)
    return header + color_map + body


def bmp(width, height, bits, compression, table, pixels, masks=b""):
    offset = 54 + len(masks) + len(table)
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 0, 0, 0, 0)
            + masks + table + pixels)


def main():
    convert("png", "rgb.png", 9, 7, False, coder="PNG24:")
    convert("png", "rgba_interlaced.png", 9, 7, True, ["-interlace", "PNG"], "PNG32:")
    convert("png", "palette.png", 9, 7, True, coder="PNG8:")
    convert("png", "grey16.png", 9, 7, False, ["-colorspace", "Gray", "-depth", "16"], "PNG:")
    write("png", "cgbi.png", cgbi_png())

    convert("jpg", "rgb.jpg", 16, 16, False, ["-quality", "80"])
    convert("jpg", "progressive.jpg", 16, 16, False, ["-interlace", "JPEG"])
    convert("jpg", "grey.jpg", 16, 16, False, ["-colorspace", "Gray"])
    convert("jpg", "refused_cmyk.jpg", 8, 8, False, ["-colorspace", "CMYK"])

    convert("tga", "rgb.tga", 9, 7, False, ["-compress", "None", "-orient", "TopLeft"])
    convert("tga", "rgba_rle.tga", 9, 7, True, ["-compress", "RLE"])
    write("tga", "mapped_rle.tga",
          tga(9, 4, 2, 8, 0x10, bytes([0x83, 1, 0x03, 0, 2, 1, 0]), bytes([10, 20, 30, 40, 50, 60, 70, 80, 90])))
    write("tga", "rgb16.tga", tga(2, 2, 2, 16, 0, bytes([0x1F, 0x80, 0xE0, 0x7C, 0, 0, 0xFF, 0x7F])))

    convert("gif", "plain.gif", 12, 9, False)
    convert("gif", "interlaced.gif", 12, 9, False, ["-interlace", "GIF"])
    subprocess.run([CONVERT, "-size", "6x5", "xc:red", "-size", "6x5", "xc:blue", "-page", "+2+1",
                    "-size", "3x2", "xc:green", path("gif", "frames.gif")], check=True)

    convert("bmp", "rgb.bmp", 9, 7, False, coder="BMP3:")
    convert("bmp", "rgba.bmp", 9, 7, True, coder="BMP:")
    convert("bmp", "palette_rle8.bmp", 10, 7, False, ["-type", "Palette"], "BMP3:")
    convert("bmp", "mono.bmp", 9, 7, False, ["-monochrome"], "BMP3:")
    table16 = bytes(b for i in range(16) for b in (i * 16, 255 - i * 16, i * 8, 0))
    write("bmp", "rle4.bmp", bmp(6, 3, 4, 2, table16, bytes([4, 0x12, 0, 0, 0, 2, 1, 1, 0, 3, 0x34, 0x50, 0, 1])))
    write("bmp", "rgb565.bmp", bmp(2, -2, 16, 3, b"", bytes([0x1F, 0xF8, 0xE0, 0x07, 0, 0, 0xFF, 0xFF]),
                                   struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
    write_cursor_seeds()
    write_ptk_seeds()
    write_gamesave_seeds()


def write_ptk_seeds():
    """Hostile effect files made from the flame seed: 100,000 nested elements
    in a layer, 100,000 attributes on one."""
    with open(path("ptk", "fire.ptk"), "rb") as f:
        fire = f.read()
    body = b'      <size t="0" value="24"/>'
    write("ptk", "refused_nested_100000.ptk", fire.replace(body, b"<a>" * 100000 + body, 1))
    attributes = b"".join(b" a%x=''" % i for i in range(100000))
    write("ptk", "refused_attributes_100000.ptk", fire.replace(b'radius="6"', b'radius="6"' + attributes, 1))


def write_cursor_seeds():
    """Cursor files, built with the demo pictures' cursor writers (tools/demo_files.py)."""
    import sys
    sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
    import demo_files as pictures

    def pixel(x, y):
        return ((x * 40) & 255, (y * 50) & 255, 90, 255 if (x + y) % 3 else 0)

    os.makedirs(path("cursor", ""), exist_ok=True)
    write("cursor", "alpha.cur", pictures.cur_bytes([(8, 8, 3, 2, pictures.dib_alpha(8, 8, pixel))]))
    write("cursor", "mono.cur", pictures.cur_bytes([(8, 8, 0, 0, pictures.dib_mono(8, 8, pixel))]))
    write("cursor", "png.cur", pictures.cur_bytes([(8, 8, 7, 7, pictures.png_bytes(8, 8, pixel))]))
    write("cursor", "two_sizes.cur", pictures.cur_bytes([(4, 4, 1, 1, pictures.dib_alpha(4, 4, pixel)),
                                                         (8, 8, 2, 2, pictures.dib_mono(8, 8, pixel))]))
    write("cursor", "refused_icon.cur", pictures.cur_bytes([(4, 4, 0, 0, pictures.dib_alpha(4, 4, pixel))], kind=1))
    frames = [pictures.cur_bytes([(4, 4, 1, 1, pictures.dib_alpha(4, 4, lambda x, y, f=f: pixel(x + f, y)))])
              for f in range(2)]
    write("cursor", "rate_seq.ani", pictures.ani_bytes(frames, [3, 0, 5], sequence=[1, 0, 1]))
    write("cursor", "plain.ani", pictures.ani_bytes(frames, None, display_rate=4))
    raw = bytearray(pictures.ani_bytes(frames, None))
    raw[raw.index(b"anih") + 8 + 32] = 0  # raw bitmaps instead of cursor files
    write("cursor", "refused_raw.ani", bytes(raw))
    # A small PNG whose header claims 12,000 x 12,000 pixels (576 MB).
    png = pictures.png_bytes(8, 8, pixel)
    header = png[12:16] + struct.pack(">II", 12000, 12000) + png[24:29]
    huge = png[:12] + header + struct.pack(">I", zlib.crc32(header)) + png[33:]
    huge_cur = pictures.cur_bytes([(0, 0, 1, 1, huge)])
    write("cursor", "refused_png_12000.cur", huge_cur)
    write("cursor", "refused_png_12000.ani", pictures.ani_bytes([huge_cur], None))


def write_gamesave_seeds():
    """Game-play saves with one damage each, cut from the golden save (which the
    save test writes anew when the format changes): run again after it does."""
    with open(path("gamesave", "golden.save"), "rb") as f:
        lines = f.read().split(b"\r\n")[:-1]

    def damaged(edit):
        copy = list(lines)
        edit(copy)
        return b"".join(line + b"\r\n" for line in copy)

    def replace(index, text):
        def edit(copy):
            copy[index] = text
        return edit

    # Line 3 holds the game mode, line 4 the pending world (empty), line 6 a
    # tick count.
    write("gamesave", "refused_doubled_line.save", damaged(lambda copy: copy.insert(4, copy[3])))
    write("gamesave", "refused_dropped_line.save", damaged(lambda copy: copy.pop(4)))
    write("gamesave", "refused_mode_huge.save", damaged(replace(3, b"99999999999")))
    write("gamesave", "refused_mode_negative.save", damaged(replace(3, b"-3")))
    write("gamesave", "refused_tick_nan.save", damaged(replace(6, b"nan")))


if __name__ == "__main__":
    main()
