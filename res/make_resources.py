#!/usr/bin/env python3
"""Draws the program's pictures: the banner (88 x 31, 8 bits per pixel, 256-colour
palette, uncompressed, bottom-up) and the icon (32 x 32, 256 colours).

Run it from anywhere; it writes banner.bmp and vantrel.ico beside itself. The output is
the same on every run, so the files are kept in the repository as well.
"""
import os
import struct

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


def icon():
    c = Canvas(32, 32, 2)
    c.rect(0, 0, 32, 1, 5)
    c.rect(0, 31, 32, 32, 0)
    c.rect(0, 0, 1, 32, 5)
    c.rect(31, 0, 32, 32, 0)
    c.text(3, 3, "pl", 4, 2)
    c.line(13, 22, 17, 27, 3, 3)
    c.line(17, 27, 27, 12, 3, 3)
    return c


def write_bmp(path, canvas):
    pixels = b"".join(bytes(row) + b"\0" * ((4 - canvas.width % 4) % 4)
                      for row in canvas.rows_bottom_up())
    header = info_header(canvas.width, canvas.height) + palette_bytes()
    offset = 14 + len(header)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        out.write(header + pixels)


def write_ico(path, canvas):
    xor = b"".join(bytes(row) for row in canvas.rows_bottom_up())
    and_mask = b"\0" * (4 * canvas.height)  # every pixel opaque
    image = info_header(canvas.width, canvas.height * 2) + palette_bytes() + xor + and_mask
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1))
        out.write(struct.pack("<BBBBHHII", canvas.width, canvas.height, 0, 0, 1, 8,
                              len(image), 6 + 16))
        out.write(image)


if __name__ == "__main__":
    write_bmp(os.path.join(HERE, "banner.bmp"), banner())
    write_ico(os.path.join(HERE, "vantrel.ico"), icon())
