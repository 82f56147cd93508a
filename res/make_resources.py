#!/usr/bin/env python3
"""Draws the program's pictures: the banner (88 x 31, 8 bits per pixel, 256-colour
palette, uncompressed, bottom-up), the Windows icon (32 x 32 first, the window's own, then
16, 48 and 256; 256 colours) and the icon theme's pictures (icons/hicolor/<n>x<n>/apps/
vantrel.png for 16, 24, 32, 48, 64, 128 and 256, and scalable/apps/vantrel.svg).

Run it from anywhere; it writes its files beside itself. The output is the same on every
run, so the files are kept in the repository as well.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# A 5 x 7 pixel font, just the letters the pictures use.
FONT = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    "t": ["01000", "01000", "11100", "01000", "01000", "01001", "00110"],
    "r": ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    "l": ["01100", "00100", "00100", "00100", "00100", "00100", "01110"],
    "p": ["00000", "00000", "11110", "10001", "11110", "10000", "10000"],
    "c": ["00000", "00000", "01110", "10000", "10000", "10001", "01110"],
    "k": ["10000", "10000", "10010", "10100", "11000", "10100", "10010"],
    "h": ["10000", "10000", "10110", "11001", "10001", "10001", "10001"],
}


class Canvas:
    """Pixels as palette indexes; row 0 is the top row."""

    def __init__(self, width, height, fill=0):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def text(self, x, y, words, colour, scale=1):
        for ch in words:
            if ch == " ":
                x += 3 * scale
                continue
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + col * scale, y + row * scale,
                                  x + (col + 1) * scale, y + (row + 1) * scale, colour)
            x += 6 * scale
        return x

    def line(self, x0, y0, x1, y1, colour, thickness=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.rect(x, y, x + thickness, y + thickness, colour)

    def rows_bottom_up(self):
        return list(reversed(self.pixels))


def palette():
    """Index 0..15: the colours the pictures draw with; the rest a blue ramp for the
    background gradients; all 256 entries present."""
    named = [
        (0, 0, 0),        # 0 black
        (255, 255, 255),  # 1 white
        (24, 48, 112),    # 2 dark blue
        (40, 160, 72),    # 3 green
        (250, 204, 64),   # 4 amber
        (200, 210, 230),  # 5 pale blue
        (96, 32, 120),    # 6 purple
    ]
    ramp = [(10 + i * 3 // 5, 30 + i * 3 // 5, 90 + i * 2 // 3) for i in range(256 - 16)]
    colours = named + [(0, 0, 0)] * (16 - len(named)) + ramp
    return colours[:256]


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette())


def info_header(width, height, bits=8):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 3780, 3780, 256, 0)


def banner():
    c = Canvas(88, 31)
    for y in range(31):  # a vertical gradient from the ramp
        for x in range(88):
            c.put(x, y, 16 + min(239, 40 + y * 4 + x // 4))
    c.rect(0, 0, 88, 1, 5)
    c.rect(0, 29, 88, 30, 5)  # the last row (30) lies outside the control and is not seen
    # A check mark in a green disc on the left.
    for y in range(4, 27):
        for x in range(3, 26):
            if (x - 14) ** 2 + (y - 15) ** 2 <= 121:
                c.put(x, y, 3)
    c.line(8, 15, 12, 20, 1, 2)
    c.line(12, 20, 20, 9, 1, 2)
    c.text(29, 5, "Vantrel", 1)
    c.text(29, 17, "perl check", 4)
    return c


# The icon's sizes: the Windows icon's (the window's own 32 first) and the icon theme's.
ICO_SIZES = (32, 16, 48, 256)
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)


def icon(size=32):
    """The icon drawn anew at `size` pixels: a dark blue tile lit at its top and left edges,
    "pl" in amber and a green check mark. At 32 pixels it is the window's icon as it has
    always been."""
    k = size / 32

    def at(v):
        return round(v * k)

    edge = max(1, size // 32)
    c = Canvas(size, size, 2)
    c.rect(0, 0, size, edge, 5)
    c.rect(0, size - edge, size, size, 0)
    c.rect(0, 0, edge, size, 5)
    c.rect(size - edge, 0, size, size, 0)
    c.text(at(3), at(3), "pl", 4, max(1, at(2)))
    tick = max(1, at(3))
    c.line(at(13), at(22), at(17), at(27), 3, tick)
    c.line(at(17), at(27), at(27), at(12), 3, tick)
    return c


def icon_svg():
    """The same picture as shapes on the 32-unit grid, for any size."""
    colours = palette()

    def hex_colour(index):
        return "#%02x%02x%02x" % colours[index]

    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
        '  <title>Vantrel</title>',
        '  <rect x="0" y="0" width="32" height="32" fill="%s"/>' % hex_colour(2),
        '  <rect x="0" y="0" width="32" height="1" fill="%s"/>' % hex_colour(5),
        '  <rect x="0" y="0" width="1" height="32" fill="%s"/>' % hex_colour(5),
        '  <rect x="0" y="31" width="32" height="1" fill="%s"/>' % hex_colour(0),
        '  <rect x="31" y="0" width="1" height="32" fill="%s"/>' % hex_colour(0),
    ]
    x = 3
    for ch in "pl":
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    parts.append('  <rect x="%d" y="%d" width="2" height="2" fill="%s"/>'
                                 % (x + col * 2, 3 + row * 2, hex_colour(4)))
        x += 12
    parts.append('  <polyline points="14.5,23.5 18.5,28.5 28.5,13.5" fill="none" stroke="%s" '
                 'stroke-width="3" stroke-linecap="square" stroke-linejoin="miter"/>'
                 % hex_colour(3))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def write_bmp(path, canvas):
    pixels = b"".join(bytes(row) + b"\0" * ((4 - canvas.width % 4) % 4)
                      for row in canvas.rows_bottom_up())
    header = info_header(canvas.width, canvas.height) + palette_bytes()
    offset = 14 + len(header)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        out.write(header + pixels)


def ico_image(canvas):
    """One icon image as a device-independent bitmap: the colours, then an all-opaque mask
    whose rows are padded to four bytes."""
    xor = b"".join(bytes(row) for row in canvas.rows_bottom_up())
    mask_row = ((canvas.width + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * canvas.height)
    return info_header(canvas.width, canvas.height * 2) + palette_bytes() + xor + and_mask


def write_ico(path, canvases):
    images = [ico_image(c) for c in canvases]
    offset = 6 + 16 * len(images)
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(images)))
        for canvas, image in zip(canvases, images):
            # A side of 256 is written as 0.
            out.write(struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0,
                                  1, 8, len(image), offset))
            offset += len(image)
        for image in images:
            out.write(image)


def png_bytes(canvas):
    """An 8-bit RGB PNG of the canvas: filter 0 on each row, one zlib stream."""
    colours = palette()
    raw = b"".join(b"\0" + bytes(v for i in row for v in colours[i]) for row in canvas.pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_theme_icons(root):
    for size in THEME_SIZES:
        folder = os.path.join(root, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "vantrel.png"), "wb") as out:
            out.write(png_bytes(icon(size)))
    folder = os.path.join(root, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "vantrel.svg"), "w", encoding="utf-8", newline="\n") as out:
        out.write(icon_svg())


if __name__ == "__main__":
    write_bmp(os.path.join(HERE, "banner.bmp"), banner())
    write_ico(os.path.join(HERE, "vantrel.ico"), [icon(size) for size in ICO_SIZES])
    write_theme_icons(os.path.join(HERE, "icons", "hicolor"))
