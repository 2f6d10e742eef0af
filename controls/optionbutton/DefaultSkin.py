#!/usr/bin/env python3
"""Draws the default skin of the option button or the check box: one row of 13 x 13 cells.

    DefaultSkin.py optionbutton|checkbox OUTPUT.bmp

Cells are the states normal, hot, pressed and disabled, four for each value: the option
button has 8 (unset, set: 104 x 13), the check box 12 (unchecked, checked, grayed:
156 x 13). Around the option button's round glyph lies the mask colour (magenta), which
it draws transparent; the check box's square glyph fills its cell.
"""
import struct
import sys

CELL = 13
MAGENTA = (255, 0, 255)
BORDERS = [(0x70, 0x7A, 0x86), (0x3C, 0x7F, 0xC8), (0x2C, 0x62, 0xA0), (0xB4, 0xB4, 0xB4)]
FACES = [(0xFF, 0xFF, 0xFF), (0xE8, 0xF2, 0xFD), (0xC8, 0xD8, 0xEA), (0xEE, 0xEE, 0xEE)]
MARKS = [(0x1E, 0x3C, 0x64), (0x1E, 0x50, 0x96), (0x14, 0x32, 0x5A), (0xA0, 0xA0, 0xA0)]
GRAYS = [(0x8C, 0x96, 0xA0), (0x78, 0x96, 0xBE), (0x64, 0x78, 0x96), (0xC8, 0xC8, 0xC8)]


def option(value, state, x, y):
    d2 = (x - 6) ** 2 + (y - 6) ** 2
    if d2 > 40:
        return MAGENTA
    if d2 > 26:
        return BORDERS[state]
    if value and d2 <= 6:
        return MARKS[state]
    return FACES[state]


CHECK = {(3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)}


def checkbox(value, state, x, y):
    if x in (0, CELL - 1) or y in (0, CELL - 1):
        return BORDERS[state]
    if value == 1 and ((x, y) in CHECK or (x, y - 1) in CHECK or (x, y - 2) in CHECK):
        return MARKS[state]
    if value == 2 and 3 <= x <= 9 and 3 <= y <= 9:
        return GRAYS[state]
    return FACES[state]


def write(kind, path):
    draw, values = (option, 2) if kind == "optionbutton" else (checkbox, 3)
    width = CELL * 4 * values
    rows = []
    for y in reversed(range(CELL)):  # bottom-up
        row = bytearray()
        for x in range(width):
            cell, cx = divmod(x, CELL)
            value, state = divmod(cell, 4)
            r, g, b = draw(value, state, cx, y)
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, CELL, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    write(sys.argv[1], sys.argv[2])
