"""Small images that the end-to-end tests put in place of a lesson's files
(the texture loader tells the type from the content, so they keep the
lesson's .jpg names), and the PNG writer of the saved frames."""
import struct
import zlib


def bmp(width, height, colour_at):
    """A 24-bit BMP; colour_at(x, y) gives (r, g, b) with y = 0 the bottom row."""
    pad = b"\0" * ((4 - width * 3 % 4) % 4)
    rows = b"".join(b"".join(bytes(colour_at(x, y)[::-1]) for x in range(width)) + pad
                    for y in range(height))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def write_solid_bmp(path, colour, size):
    """A square BMP of one colour."""
    with open(path, "wb") as f:
        f.write(bmp(size, size, lambda x, y: colour))


def png_rows(width, height, channels, rows, level=6):
    """A PNG of 1 (grey), 3 (RGB) or 4 (RGBA) channels from its rows, top first."""
    kind = {1: 0, 3: 2, 4: 6}[channels]

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b""))


def png(width, height, channels, pixel_at):
    """A PNG whose pixel (x, y), y = 0 the top row, is the first channels of pixel_at(x, y)."""
    return png_rows(width, height, channels,
                    [b"".join(bytes(pixel_at(x, y)[:channels]) for x in range(width)) for y in range(height)])
