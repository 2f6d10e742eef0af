#!/usr/bin/env python3
"""Draws the 16 x 15 toolbox picture of a control library as a 24-bit BMP.

usage: toolbox_bitmap.py button|progressbar|vsbar|hsbar|listbox|combobox|optionbutton|checkbox|tooltip|frame|hyperlink OUT.bmp
"""
import struct
import sys

W, H = 16, 15
MAGENTA = (255, 0, 255)  # shown transparent by the toolbox


def button(x, y):
    if not (1 <= x <= 14 and 3 <= y <= 11):
        return MAGENTA
    if x in (1, 14) or y in (3, 11):
        return (64, 64, 64)
    if 5 <= x <= 10 and y == 7:
        return (0, 0, 0)  # the caption
    shade = 250 - (y - 3) * 8
    return (shade, shade, shade)


def progressbar(x, y):
    if not (0 <= x <= 15 and 4 <= y <= 10):
        return MAGENTA
    if x in (0, 15) or y in (4, 10):
        return (64, 64, 64)
    return (40, 120, 215) if x < 10 else (255, 255, 255)


def vsbar(x, y):
    if not (5 <= x <= 10 and 0 <= y <= 14):
        return MAGENTA
    if x in (5, 10) or y in (0, 3, 11, 14):
        return (64, 64, 64)
    if 5 <= y <= 8:
        return (40, 120, 215)  # the thumb
    return (235, 235, 235)


def hsbar(x, y):
    return vsbar(y + 1, x) if 0 <= y + 1 < W else MAGENTA


def listbox(x, y):
    if not (0 <= x <= 15 and 1 <= y <= 13):
        return MAGENTA
    if x in (0, 15) or y in (1, 13) or x == 11:
        return (64, 64, 64)
    if x > 11:
        return (235, 235, 235)  # the bar
    if y == 5 or y == 6:
        return (40, 120, 215)  # the selected row
    return (0, 0, 0) if x in (2, 3, 4, 5, 6, 7, 8) and y in (3, 8, 10) else (255, 255, 255)


def combobox(x, y):
    if not (0 <= x <= 15 and 4 <= y <= 10):
        return MAGENTA
    if x in (0, 15) or y in (4, 10) or x == 10:
        return (64, 64, 64)
    if x > 10:
        return (0, 0, 0) if y == 7 and x == 12 or y == 6 and 11 <= x <= 13 else (235, 235, 235)  # the button
    return (0, 0, 0) if 2 <= x <= 7 and y == 7 else (255, 255, 255)  # the text


def optionbutton(x, y):
    d2 = (x - 4) ** 2 + (y - 7) ** 2
    if d2 <= 4:
        return (0, 0, 0)  # the dot
    if d2 <= 16:
        return (255, 255, 255)
    if d2 <= 26:
        return (64, 64, 64)
    if 10 <= x <= 15 and y == 7:
        return (0, 0, 0)  # the caption
    return MAGENTA


def checkbox(x, y):
    if 0 <= x <= 8 and 3 <= y <= 11:
        if x in (0, 8) or y in (3, 11):
            return (64, 64, 64)
        if (x, y) in ((2, 7), (3, 8), (4, 9), (5, 8), (6, 7), (7, 6), (3, 7), (4, 8), (5, 7), (6, 6)):
            return (0, 0, 0)  # the tick
        return (255, 255, 255)
    if 11 <= x <= 15 and y == 7:
        return (0, 0, 0)
    return MAGENTA


def tooltip(x, y):
    if not (1 <= x <= 14 and 1 <= y <= 13):
        return MAGENTA
    if y >= 10:  # the tail
        return (40, 120, 215) if 4 <= x <= 4 + (13 - y) else MAGENTA
    if x in (1, 14) or y in (1, 9):
        return (40, 120, 215)
    return (255, 255, 255)


def frame(x, y):
    if 3 <= x <= 10 and y == 2:
        return (0, 0, 0)  # the caption in the top edge
    if x in (0, 15) and 2 <= y <= 14 or y == 14 or y == 2 and x in (1, 2, 12, 13, 14):
        return (128, 128, 128)
    return MAGENTA


def hyperlink(x, y):
    if 1 <= x <= 14 and y == 7:
        return (0, 0, 255)  # the link text
    if 1 <= x <= 14 and y == 9:
        return (0, 0, 255)  # its underline
    return MAGENTA


def write_bmp(path, width, height, picture):
    """picture(x, y) -> (r, g, b), y counted from the top."""
    rows = []
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = picture(x, y)
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    kinds = {"button": button, "progressbar": progressbar, "vsbar": vsbar, "hsbar": hsbar, "listbox": listbox,
             "combobox": combobox,
             "optionbutton": optionbutton, "checkbox": checkbox, "tooltip": tooltip, "frame": frame,
             "hyperlink": hyperlink}
    write_bmp(sys.argv[2], W, H, kinds[sys.argv[1]])
