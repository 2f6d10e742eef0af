#!/usr/bin/env python3
"""Draws the default drop-down button strip of the combo box: 6 cells of 17 x 18, 24 bits.

    DownButtonSkin.py OUTPUT.bmp

Cells left to right: the button face normal, hot, pressed, disabled; the arrow; the
disabled arrow. A face keeps its top and bottom 3 rows for the ends (the middle rows are
stretched to the button's height). The arrow cells are drawn on the mask colour (magenta),
which the control draws transparent.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from toolbox_bitmap import write_bmp  # noqa: E402  (the build's BMP writer)

CELL_W, CELL_H = 17, 18
MAGENTA = (0xFF, 0x00, 0xFF)
BORDERS = [(0xB4, 0xBC, 0xC8), (0x5A, 0x8D, 0xC8), (0x3C, 0x6E, 0xA8), (0xC8, 0xC8, 0xC8)]
TOPS = [(0xF6, 0xF8, 0xFB), (0xF4, 0xF9, 0xFF), (0xC8, 0xDA, 0xEE), (0xF2, 0xF2, 0xF2)]
BOTTOMS = [(0xE0, 0xE5, 0xEC), (0xD8, 0xE8, 0xF8), (0xB0, 0xC8, 0xE2), (0xEA, 0xEA, 0xEA)]
ARROWS = [(0x33, 0x3B, 0x46), (0xA6, 0xA6, 0xA6)]


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def face(state, x, y):
    if x == 0 or x == CELL_W - 1 or y == 0 or y == CELL_H - 1:
        return BORDERS[state]
    return blend(TOPS[state], BOTTOMS[state], (y - 1) / (CELL_H - 3))


def arrow(disabled, x, y):
    # A triangle pointing down, 7 pixels wide, in the middle of the cell.
    row = y - 7
    if 0 <= row < 4 and 5 + row <= x <= 11 - row:
        return ARROWS[1 if disabled else 0]
    return MAGENTA


def pixel(x, y):
    cell, cx = divmod(x, CELL_W)
    if cell < 4:
        return face(cell, cx, y)
    return arrow(cell == 5, cx, y)


if __name__ == "__main__":
    write_bmp(sys.argv[1], 6 * CELL_W, CELL_H, pixel)
