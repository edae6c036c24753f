#!/usr/bin/env python3
"""Draws the program's toolbar bitmaps and its icon and writes them as PNG files.

The bitmaps are 16 by 15 pixels on a magenta background, which the image lists take as their
mask colour; the icon is 32 by 32 with a transparent background. Run it from anywhere:
    python3 res/tools/DrawImages.py
It rewrites res/bitmaps/*.png and res/icons/*.png; the build embeds those files.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)

MAGENTA = (255, 0, 255)
PALETTE = {
    ".": MAGENTA,
    "k": (0, 0, 0),
    "w": (255, 255, 255),
    "g": (128, 128, 128),
    "l": (192, 192, 192),
    "y": (255, 255, 0),
    "o": (255, 160, 0),
    "b": (0, 0, 128),
    "B": (32, 96, 224),
    "c": (160, 200, 255),
    "r": (224, 0, 0),
    "R": (128, 0, 0),
    "G": (0, 128, 0),
}


def write_png(path, width, height, rows, alpha):
    """rows: lists of (r, g, b) or (r, g, b, a) tuples."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px if alpha else px[:3])
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    colour_type = 6 if alpha else 2
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def from_art(art, height=15):
    rows = [line for line in art.strip("\n").split("\n")]
    assert len(rows) == height, len(rows)
    for r in rows:
        assert len(r) == 16, repr(r)
    return [[PALETTE[c] for c in r] for r in rows]


NEW = """
..kkkkkkkk......
..kwwwwwwkk..y..
..kwwwwwwkwk.yy.
..kwwwwwwkkkkyyy
..kwwwwwwwwwk.y.
..kwwwwwwwwwk...
..kwwwwwwwwwk...
..kwwwwwwwwwk...
..kwwwwwwwwwk...
..kwwwwwwwwwk...
..kwwwwwwwwwk...
..kwwwwwwwwwk...
..kwwwwwwwwwk...
..kkkkkkkkkkk...
................
"""

DELETE = """
................
.RR.........RR..
.RrR.......RrR..
..RrR.....RrR...
...RrR...RrR....
....RrR.RrR.....
.....RrRrR......
......RrR.......
.....RrRrR......
....RrR.RrR.....
...RrR...RrR....
..RrR.....RrR...
.RrR.......RrR..
.RR.........RR..
................
"""

UNDO = """
................
................
.....b..........
....bb..........
...bBbbbbbbb....
..bBBBBBBBBBb...
...bBbbbbbbBBb..
....bb.....bBb..
.....b......bBb.
............bBb.
............bBb.
...........bBb..
.........bbBb...
........bBBb....
.........bb.....
"""

PROPERTIES = """
................
.kkkkkkkkkkkkkk.
.kbbbbbbbbbbwwk.
.kkkkkkkkkkkkkk.
.kwwwwwwwwwwwwk.
.kwGGwwggggggwk.
.kwGGwwwwwwwwwk.
.kwwwwwwwwwwwwk.
.kwGGwwggggggwk.
.kwGGwwwwwwwwwk.
.kwwwwwwwwwwwwk.
.kwGGwwggggwwwk.
.kwwwwwwwwwwwwk.
.kkkkkkkkkkkkkk.
................
"""

# The selection dialog's type images, 16 by 16: a Tav (a server), a location restriction (a
# no-entry sign) and an external dialler (a telephone).
TAV = """
................
...kkkkkkkkkk...
...kllllllllk...
...klGlkkkkkl...
...kllllllllk...
...kkkkkkkkkk...
...kllllllllk...
...klGlkkkkkl...
...kllllllllk...
...kkkkkkkkkk...
...kllllllllk...
...klylkkkkkl...
...kllllllllk...
...kkkkkkkkkk...
.....kk..kk.....
................
"""

LOC_RES = """
................
.....RRRRRR.....
...RRrrrrrrRR...
..RrrrrrrrrrrR..
..RrrrrrrrrrrR..
.RrrrrrrrrrrrrR.
.RrrrrrrrrrrrrR.
.RrwwwwwwwwwwrR.
.RrwwwwwwwwwwrR.
.RrrrrrrrrrrrrR.
.RrrrrrrrrrrrrR.
..RrrrrrrrrrrR..
..RrrrrrrrrrrR..
...RRrrrrrrRR...
.....RRRRRR.....
................
"""

EXTERNAL_DIALLER = """
................
................
..kkkkkkkkkkkk..
.kBBBBBBBBBBBBk.
.kBkkkBBBBkkkBk.
.kBk.kBBBBk.kBk.
..kk.kBBBBk.kk..
....kBBBBBBk....
...kBBBBBBBBk...
..kBBwBwBwBBBk..
..kBBBBBBBBBBk..
..kBBwBwBwBBBk..
..kBBBBBBBBBBk..
..kBBwBwBwBBBk..
..kkkkkkkkkkkk..
................
"""


def about():
    rows = []
    for y in range(15):
        row = []
        for x in range(16):
            dx, dy = x - 7.5, y - 7
            if dx * dx + dy * dy <= 7.2 * 7.2:
                c = PALETTE["b"] if dx * dx + dy * dy > 6.0 * 6.0 else PALETTE["B"]
                if 7 <= x <= 8 and 2 <= y <= 3:
                    c = PALETTE["w"]
                if 7 <= x <= 8 and 5 <= y <= 11:
                    c = PALETTE["w"]
                if y == 5 and x == 6:
                    c = PALETTE["w"]
                if y == 11 and 6 <= x <= 9:
                    c = PALETTE["w"]
            else:
                c = MAGENTA
            row.append(c)
        rows.append(row)
    return rows


def near(x, y, a, b, width=1.3):
    """Whether pixel (x, y) lies within width of the segment a-b."""
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= width * width


def icon():
    """A rounded teal tile with a white handset over a switchboard line."""
    size = 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            # rounded square
            cx = min(max(x, 5), size - 6)
            cy = min(max(y, 5), size - 6)
            inside = (x - cx) ** 2 + (y - cy) ** 2 <= 25
            if not inside:
                row.append((0, 0, 0, 0))
                continue
            shade = int(40 + 60 * y / size)
            c = (0, 90 + shade // 2, 110 + shade, 255)
            edge = (x - cx) ** 2 + (y - cy) ** 2 > 16 or x in (0, size - 1) or y in (0, size - 1)
            if edge:
                c = (0, 60, 80, 255)
            # the letter M: two posts joined by a V
            white = (255, 255, 255, 255)
            if 18 <= y <= 26 and (8 <= x <= 10 or 21 <= x <= 23):
                c = white
            if 18 <= y <= 26 and (near(x, y, (9.5, 18.5), (15.5, 23.5)) or near(x, y, (21.5, 18.5), (15.5, 23.5))):
                c = white
            # a handset above it
            hx, hy = x - 15.5, y - 12
            if 6 <= y <= 14 and abs(hx) <= 10:
                arc = (hx / 10.0) ** 2 + ((y - 14) / 8.0) ** 2
                if 0.55 <= arc <= 1.0 and y <= 11:
                    c = (255, 255, 255, 255)
                if y >= 10 and (abs(hx + 8) <= 2.5 or abs(hx - 8) <= 2.5) and y <= 14:
                    c = (255, 255, 255, 255)
            if y == 16 and 6 <= x <= 25:
                c = (255, 176, 32, 255)
            row.append(c)
        rows.append(row)
    return rows


def main():
    bitmaps = {
        "232-new.png": from_art(NEW),
        "233-delete.png": from_art(DELETE),
        "234-undo.png": from_art(UNDO),
        "235-redo.png": [list(reversed(r)) for r in from_art(UNDO)],
        "236-properties.png": from_art(PROPERTIES),
        "237-about.png": about(),
    }
    for name, rows in bitmaps.items():
        write_png(os.path.join(RES, "bitmaps", name), 16, 15, rows, False)
    selection = {
        "147-tav.png": from_art(TAV, 16),
        "148-locres.png": from_art(LOC_RES, 16),
        "335-externaldialler.png": from_art(EXTERNAL_DIALLER, 16),
    }
    for name, rows in selection.items():
        write_png(os.path.join(RES, "bitmaps", name), 16, 16, rows, False)
    write_png(os.path.join(RES, "icons", "128-merivane.png"), 32, 32, icon(), True)


if __name__ == "__main__":
    main()
