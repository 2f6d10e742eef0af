#!/usr/bin/env python3
"""Draws the tooltip library's two bitmaps, 24 bits per pixel.

    BubbleBitmaps.py skin|icon OUTPUT.bmp

skin (resource 101, 10 x 5): the band laid along the bubble's edge, a blue that fades
downwards. icon (resource 102, 20 x 20): a round blue "i" badge on white, the icon's mask
colour.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from toolbox_bitmap import write_bmp  # noqa: E402


def skin(x, y):
    shades = [(0x45, 0x94, 0xEA), (0x5C, 0xA3, 0xEE), (0x7A, 0xB6, 0xF2), (0x9E, 0xCB, 0xF6), (0xC8, 0xE2, 0xFA)]
    return shades[y]


def icon(x, y):
    cx, cy = 9.5, 9.5
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if d2 > 9.6 ** 2:
        return (0xFF, 0xFF, 0xFF)  # mask
    if d2 > 8.4 ** 2:
        return (0x1F, 0x5F, 0xB0)  # rim
    dot = (x - 9.5) ** 2 + (y - 5) ** 2 <= 2.3
    stem = 9 <= x <= 10 and 8 <= y <= 15
    foot = 8 <= x <= 11 and y == 15
    if dot or stem or foot:
        return (0xFE, 0xFE, 0xFE)  # just off the mask colour, so it stays
    return (0x45, 0x94, 0xEA)


if __name__ == "__main__":
    kind, out = sys.argv[1], sys.argv[2]
    if kind == "skin":
        write_bmp(out, 10, 5, skin)
    else:
        write_bmp(out, 20, 20, icon)
