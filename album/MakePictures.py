#!/usr/bin/env python3
"""Draws the album's window pictures as 24-bit bitmaps into the given folder.

The pictures are plain shapes and gradients of our own: the main window's background
(a stamp with a perforated edge on a blue field), the home-page link image (a globe),
the strip near the bottom edge (a perforation row), the About box's stamp, the list
grid's header cells and the knowledge window's tab strip (its labels are written onto
copies of it by the build, one copy a tab).
"""
import math
import os
import struct
import sys


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - width * 3)
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def perforated(x, y, left, top, right, bottom, pitch, radius):
    """True inside the stamp rectangle but outside the perforation holes on its edge."""
    if not (left <= x < right and top <= y < bottom):
        return False
    for edge_y in (top, bottom - 1):
        cx = left + ((x - left + pitch // 2) // pitch) * pitch
        if (x - cx) ** 2 + (y - edge_y) ** 2 < radius * radius:
            return False
    for edge_x in (left, right - 1):
        cy = top + ((y - top + pitch // 2) // pitch) * pitch
        if (x - edge_x) ** 2 + (y - cy) ** 2 < radius * radius:
            return False
    return True


FORM_BLUE = (28, 72, 140)  # the main window's own colour: the picture's edges fade into it


def background(x, y, w=760, h=520):
    edge = min(x, w - 1 - x, y, h - 1 - y, 80) / 80.0
    field = mix(FORM_BLUE, mix(FORM_BLUE, (120, 170, 220), y / h), edge)
    if perforated(x, y, 40, 40, 300, 480, 16, 5):
        if 56 <= x < 284 and 56 <= y < 464:
            t = (y - 56) / 408
            inner = mix((250, 236, 200), (236, 196, 140), t)
            if (x - 220) ** 2 + (y - 130) ** 2 < 34 ** 2:
                return (240, 150, 60)
            if y > 330 + 40 * math.sin((x - 56) / 36.0):
                return mix((90, 150, 90), (50, 110, 70), t)
            return inner
        return (252, 250, 244)
    if 330 <= x < 730 and 120 <= y < 122:
        return (230, 236, 246)
    return field


def globe(x, y, size=24):
    c = (size - 1) / 2
    d = math.hypot(x - c, y - c)
    if d > c:
        return (255, 255, 255)
    lon = abs(x - c) < 1 or abs(math.hypot((x - c) * 2.2, y - c) - c) < 1.2
    lat = abs(y - c) < 1 or abs(abs(y - c) - c * 0.55) < 0.8
    if d > c - 1.5 or lon or lat:
        return (20, 70, 160)
    return (160, 205, 245)


def strip(x, y, w=400, h=12):
    cx = (x // 12) * 12 + 6
    if (x - cx) ** 2 + (y - h // 2) ** 2 < 16:
        return (120, 170, 220)
    return (255, 255, 255)


def about_stamp(x, y):
    if perforated(x, y, 4, 4, 92, 116, 10, 3):
        if 14 <= x < 82 and 14 <= y < 106:
            return mix((60, 110, 190), (28, 72, 140), (y - 14) / 92)
        return (252, 250, 244)
    return (255, 255, 255)


# The list grid's header cells, one 20 x 22 cell a state: normal, hot, pressed, sorted.
HEADER_STATES = (
    ((250, 250, 252), (222, 226, 236)),
    ((255, 248, 226), (246, 222, 160)),
    ((206, 212, 228), (232, 236, 244)),
    ((236, 242, 252), (196, 212, 240)),
)


def header_skin(x, y):
    top, bottom = HEADER_STATES[x // 20]
    edge = x % 20
    if y == 21:
        return (181, 186, 206)
    if edge >= 18:
        return (181, 186, 206) if edge == 19 else (255, 255, 255)
    return mix(top, bottom, y / 21)


# The knowledge window's tabs: an option-button skin of eight 60 x 24 cells, unset then set,
# each normal, hot, pressed and disabled. Magenta is the mask colour: the window shows
# through. An unset tab stands 3 pixels inside its cell and lower, a set one fills its cell
# and opens into the list panel below, whose top edge the last row continues.
TAB_OUTLINE = (181, 186, 206)
TAB_MASK = (255, 0, 255)
TAB_FILLS = (
    ((242, 245, 250), (222, 228, 240)),
    ((255, 251, 238), (246, 228, 184)),
    ((212, 218, 232), (234, 238, 246)),
    ((238, 238, 238), (226, 226, 226)),
)


def tab_skin(x, y, width=60, height=24):
    cell, cx = divmod(x, width)
    state, selected = cell % 4, cell >= 4
    left, right, top = (0, width - 1, 0) if selected else (3, width - 4, 3)
    last = height - 1
    if y == last:
        return TAB_OUTLINE if not selected or cx in (left, right) else (255, 255, 255)
    if cx < left or cx > right or y < top:
        return TAB_MASK
    corner = min(cx - left, right - cx), y - top
    if corner in ((0, 0), (1, 0), (0, 1)):
        return TAB_MASK
    if corner == (1, 1) or cx in (left, right) or y == top:
        return TAB_OUTLINE
    if selected:
        if state == 3:
            return (238, 238, 238)
        return (60, 110, 190) if y <= top + 2 else (255, 255, 255)
    fill_top, fill_bottom = TAB_FILLS[state]
    return mix(fill_top, fill_bottom, (y - top) / (last - top))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "MainBack.bmp"), 760, 520, background)
    write_bmp(os.path.join(out, "WebLink.bmp"), 24, 24, globe)
    write_bmp(os.path.join(out, "Copying.bmp"), 400, 12, strip)
    write_bmp(os.path.join(out, "AboutStamp.bmp"), 96, 120, about_stamp)
    write_bmp(os.path.join(out, "HeaderSkin.bmp"), 80, 22, header_skin)
    write_bmp(os.path.join(out, "TabShape.bmp"), 480, 24, tab_skin)


if __name__ == "__main__":
    main()
