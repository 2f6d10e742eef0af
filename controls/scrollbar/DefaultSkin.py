#!/usr/bin/env python3
"""Draws the default scroll-bar skin: 4 x 4 cells, 8 bits per pixel.

    DefaultSkin.py vertical|horizontal OUTPUT.bmp

Cells are 17 px along the bar and 16 px across it: 64 x 68 for the vertical bar, 68 x 64
for the horizontal one. Rows are the states normal, hot, pressed, disabled; columns the
first arrow, the second arrow, the thumb and the grip (in the disabled row: the track and
the pressed track). The grip cells are drawn on the mask colour (magenta), which the
bars draw transparent.
"""
import struct
import sys

ALONG, ACROSS = 17, 16
CAP = 3  # the thumb's end caps, copied unstretched

PALETTE = [
    (0xFF, 0x00, 0xFF),  # 0 mask
    (0x70, 0x7A, 0x86),  # 1 border
    (0xE4, 0xE9, 0xEF),  # 2 face, normal
    (0xF2, 0xF7, 0xFC),  # 3 face, hot
    (0xC4, 0xCD, 0xD8),  # 4 face, pressed
    (0xE6, 0xE6, 0xE6),  # 5 face, disabled
    (0x33, 0x3B, 0x46),  # 6 glyph
    (0xA8, 0xA8, 0xA8),  # 7 glyph, disabled; border, disabled
    (0xF4, 0xF4, 0xF4),  # 8 track
    (0xDA, 0xDA, 0xDA),  # 9 track edge
    (0xB8, 0xC0, 0xCA),  # 10 pressed track
    (0x5A, 0x8D, 0xC8),  # 11 thumb border, hot
    (0xFF, 0xFF, 0xFF),  # 12 grip highlight
]
MASK, BORDER, GLYPH, GLYPH_OFF = 0, 1, 6, 7
FACES = [2, 3, 4, 5]
TRACK, TRACK_EDGE, PRESSED_TRACK, HOT_BORDER, HIGHLIGHT = 8, 9, 10, 11, 12


def arrow(state, second):
    """A framed button with a triangle pointing to its own end of the bar."""
    face = FACES[state]
    edge = GLYPH_OFF if state == 3 else (HOT_BORDER if state == 1 else BORDER)
    glyph = GLYPH_OFF if state == 3 else GLYPH
    cell = [[face] * ACROSS for _ in range(ALONG)]
    for a in range(ALONG):
        for c in range(ACROSS):
            if a in (0, ALONG - 1) or c in (0, ACROSS - 1):
                cell[a][c] = edge
    shift = 1 if state == 2 else 0  # a pressed button's glyph moves in by one pixel
    for k in range(4):
        a = 6 + k + shift
        if second:
            a = ALONG - 1 - (6 + k) + shift
        for c in range(7 - k, 9 + k):
            cell[a][c] = glyph
    return cell


def thumb(state):
    """A framed bar with rounded ends that fit in the end caps."""
    face = FACES[state]
    edge = HOT_BORDER if state == 1 else BORDER
    cell = [[face] * ACROSS for _ in range(ALONG)]
    for a in range(ALONG):
        for c in range(ACROSS):
            end = a in (0, ALONG - 1)
            side = c in (0, ACROSS - 1)
            if end and side:
                cell[a][c] = TRACK  # rounded corner: the track shows
            elif end or side:
                cell[a][c] = edge
            elif c == 1 or (a == 1 and c < ACROSS - 1):
                cell[a][c] = HIGHLIGHT
    return cell


def grip(state):
    """Three ridges on the mask colour."""
    cell = [[MASK] * ACROSS for _ in range(ALONG)]
    ridge = HOT_BORDER if state == 1 else BORDER
    for a in (5, 8, 11):
        for c in range(4, ACROSS - 4):
            cell[a][c] = ridge
            cell[a + 1][c] = HIGHLIGHT
    return cell


def track(pressed):
    fill = PRESSED_TRACK if pressed else TRACK
    return [[TRACK_EDGE if c in (0, ACROSS - 1) else fill for c in range(ACROSS)]
            for _ in range(ALONG)]


def cell_at(column, row):
    if column < 2:
        return arrow(row, column == 1)
    if row == 3:
        return track(column == 3)
    return thumb(row) if column == 2 else grip(row)


def draw(vertical):
    cell_w, cell_h = (ACROSS, ALONG) if vertical else (ALONG, ACROSS)
    width, height = 4 * cell_w, 4 * cell_h
    pixels = [[MASK] * width for _ in range(height)]
    for column in range(4):
        for row in range(4):
            cell = cell_at(column, row)
            for a in range(ALONG):
                for c in range(ACROSS):
                    x = column * cell_w + (c if vertical else a)
                    y = row * cell_h + (a if vertical else c)
                    pixels[y][x] = cell[a][c]
    return width, height, pixels


def bmp(width, height, pixels):
    stride = (width + 3) // 4 * 4
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    palette += b"\0" * (4 * (256 - len(PALETTE)))
    rows = b"".join(bytes(pixels[y]) + b"\0" * (stride - width)
                    for y in range(height - 1, -1, -1))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 2835, 2835,
                       256, 0)
    return header + info + palette + rows


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("vertical", "horizontal"):
        sys.exit(__doc__)
    with open(sys.argv[2], "wb") as out:
        out.write(bmp(*draw(sys.argv[1] == "vertical")))


if __name__ == "__main__":
    main()
