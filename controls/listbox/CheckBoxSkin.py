#!/usr/bin/env python3
"""Draws the default check-box strip of the list box: 12 cells of 13 x 13, 24 bits per pixel.

    CheckBoxSkin.py OUTPUT.bmp

Cells left to right: unchecked normal, hot, pressed, disabled; checked normal, hot, pressed,
disabled; indeterminate normal, hot, pressed, disabled. The corner pixels are the mask
colour (magenta), drawn transparent.
"""
import struct
import sys

CELL = 13
MAGENTA = (0xFF, 0x00, 0xFF)
BORDERS = [(0x70, 0x7A, 0x86), (0x5A, 0x8D, 0xC8), (0x3C, 0x6E, 0xA8), (0xB4, 0xB4, 0xB4)]
FACES = [(0xFF, 0xFF, 0xFF), (0xEE, 0xF5, 0xFD), (0xD6, 0xE4, 0xF2), (0xF0, 0xF0, 0xF0)]
MARKS = [(0x20, 0x30, 0x40), (0x20, 0x30, 0x40), (0x10, 0x20, 0x30), (0xA6, 0xA6, 0xA6)]

# The tick of a checked cell, as (x, y) pixels inside the cell.
TICK = {(3, 6), (3, 7), (4, 7), (4, 8), (5, 8), (5, 9), (6, 7), (6, 8), (7, 6), (7, 7), (8, 5), (8, 6), (9, 4), (9, 5)}


def pixel(cell, x, y):
    state, kind = cell % 4, cell // 4  # kind: 0 unchecked, 1 checked, 2 indeterminate
    if (x, y) in {(0, 0), (12, 0), (0, 12), (12, 12)}:
        return MAGENTA
    if x in (0, 12) or y in (0, 12):
        return BORDERS[state]
    if kind == 1 and (x, y) in TICK:
        return MARKS[state]
    if kind == 2 and 3 <= x <= 9 and 3 <= y <= 9:
        return MARKS[state]
    return FACES[state]


def main(path):
    width, height = 12 * CELL, CELL
    rows = []
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x // CELL, x % CELL, y)
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1])
