"""The file formats the demo pictures' generator writes by hand: RGBA PNGs
from a pixel function, and Windows cursor files (".cur" icon directories
with bitmap or PNG entries, and animated ".ani" cursors)."""
import struct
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
