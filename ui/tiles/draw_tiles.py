#!/usr/bin/env python3
"""Draws the 16 map tile pictures (20 x 20) and the window icon as PNG files.

Run from anywhere: python3 ui/tiles/draw_tiles.py [output folder]; the default output is
the folder of this script. Only the standard library is used, and every "random" mottle
comes from a fixed linear congruential generator, so the same script always draws the
same pixels. The picture numbers are the ones the map view uses:

   1 fog                      2 free territory
   3..8  "les" land (light blue border): grass, grass+army, swamp, swamp+army, rock, rock+army
   9..14 "louka" land (yellow border), in the same order
  15 command post             16 impassable field

The window icon is a 16 x 16 picture (icon.png); icon_N.png is the same picture at N x N
for the desktop's icon theme, scaled pixel by pixel (nearest neighbour) so it stays crisp.
Outside the picture the icon is see-through.
"""

import os
import struct
import sys
import zlib

SIZE = 20

LIGHT_BLUE = (115, 205, 237)   # border of team "les"
YELLOW = (246, 214, 0)         # border of team "louka"
BLACK = (0, 0, 0)


class Lcg:
    """A small deterministic generator (the constants of Numerical Recipes)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state >> 8

    def below(self, n):
        return self.next() % n


def blank(colour, size=SIZE):
    return [[colour for _ in range(size)] for _ in range(size)]


def clamp(v):
    return max(0, min(255, v))


def shade(colour, delta):
    return tuple(clamp(c + delta) for c in colour)


def mix(a, b, t):
    return tuple(clamp(round(x + (y - x) * t)) for x, y in zip(a, b))


def frame(img, colour):
    n = len(img)
    for i in range(n):
        img[0][i] = img[n - 1][i] = colour
        img[i][0] = img[i][n - 1] = colour


# --- textures -------------------------------------------------------------------------

def grass(seed):
    rng = Lcg(seed)
    base = (64, 150, 52)
    img = blank(base)
    for y in range(SIZE):
        for x in range(SIZE):
            img[y][x] = shade(base, rng.below(31) - 15)
    # darker and lighter blades, two or three pixels tall
    for _ in range(26):
        x, y = rng.below(SIZE), rng.below(SIZE - 2)
        colour = (38, 112, 34) if rng.below(2) else (110, 190, 80)
        for dy in range(2 + rng.below(2)):
            if y + dy < SIZE:
                img[y + dy][x] = colour
    return img


def swamp(seed):
    rng = Lcg(seed)
    olive = (112, 112, 44)
    brown = (92, 82, 40)
    img = blank(olive)
    for y in range(SIZE):
        for x in range(SIZE):
            img[y][x] = shade(olive if (x * 7 + y * 3 + rng.below(5)) % 9 < 5 else brown, rng.below(17) - 8)
    # a few pools of dark water and some reed tufts
    for _ in range(4):
        cx, cy = rng.below(SIZE - 4) + 1, rng.below(SIZE - 3) + 1
        for dx in range(3):
            for dy in range(2):
                img[cy + dy][cx + dx] = (54, 66, 40)
    for _ in range(10):
        x, y = rng.below(SIZE), rng.below(SIZE - 3)
        for dy in range(3):
            img[y + dy][x] = (140, 134, 60)
    return img


def stone(seed):
    rng = Lcg(seed)
    base = (184, 184, 178)
    img = blank(base)
    for y in range(SIZE):
        for x in range(SIZE):
            img[y][x] = shade(base, rng.below(25) - 12)
    # darker spots and short cracks
    for _ in range(14):
        x, y = rng.below(SIZE), rng.below(SIZE)
        img[y][x] = (130, 130, 126)
    for _ in range(5):
        x, y = rng.below(SIZE - 4), rng.below(SIZE)
        for dx in range(3 + rng.below(3)):
            yy = min(SIZE - 1, max(0, y + (dx % 3 == 2)))
            img[yy][x + dx] = (118, 118, 114)
    return img


# --- the army marker ---------------------------------------------------------------------

ARMY_GLYPH = [
    "....##....",
    "...####...",
    "...####...",
    "..##..##..",
    "..##..##..",
    "..##..##..",
    ".##....##.",
    ".########.",
    ".########.",
    "##......##",
    "##......##",
    "##......##",
]


def army(img):
    """A black capital A, 10 wide and 12 high, in the middle, on a lighter halo."""
    img = [row[:] for row in img]
    ox, oy = (SIZE - 10) // 2, (SIZE - 12) // 2
    ink = {(ox + x, oy + y) for y, row in enumerate(ARMY_GLYPH) for x, ch in enumerate(row) if ch == "#"}
    halo = set()
    for (x, y) in ink:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in ink and 1 <= p[0] < SIZE - 1 and 1 <= p[1] < SIZE - 1:
                    halo.add(p)
    for (x, y) in halo:
        img[y][x] = mix(img[y][x], (255, 255, 255), 0.6)
    for (x, y) in ink:
        img[y][x] = BLACK
    return img


# --- the single pictures ---------------------------------------------------------------

QUESTION = [
    ".####.",
    "##..##",
    "....##",
    "...##.",
    "..##..",
    "..##..",
    "......",
    "..##..",
]


def fog():
    img = blank(BLACK)
    teal, plum = (0, 96, 100), (96, 24, 88)
    n = SIZE
    ring = [(x, 0) for x in range(n)] + [(n - 1, y) for y in range(1, n)] + \
           [(x, n - 1) for x in range(n - 2, -1, -1)] + [(0, y) for y in range(n - 2, 0, -1)]
    for i, (x, y) in enumerate(ring):
        img[y][x] = teal if i % 2 == 0 else plum
    ox, oy = 7, 6
    for y, row in enumerate(QUESTION):
        for x, ch in enumerate(row):
            if ch == "#":
                img[oy + y][ox + x] = (0, 170, 170)
    return img


def free_territory():
    img = blank((68, 66, 68))
    frame(img, (116, 114, 116))
    return img


def command_post():
    sky = (232, 243, 249)
    img = blank(sky)
    rng = Lcg(1505)
    # a pile of pinkish-grey stones at the foot: rounded blobs, back row first
    stones = [(5.5, 15.0, 2.6, 1.9), (13.5, 15.0, 2.6, 1.9), (9.5, 14.0, 2.8, 2.0),
              (3.0, 17.6, 2.6, 1.8), (8.0, 17.4, 2.8, 1.9), (12.6, 17.6, 2.6, 1.8), (16.8, 17.8, 2.2, 1.6)]
    for (cx, cy, rx, ry) in stones:
        for y in range(SIZE):
            for x in range(SIZE):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d <= 1.0:
                    edge = d > 0.55
                    lit = (y - cy) < -0.6 * ry
                    colour = (150, 124, 128) if edge else ((210, 184, 186) if lit else (188, 160, 162))
                    img[y][x] = shade(colour, rng.below(9) - 4)
    # the thin grey pole, standing in the pile
    for y in range(1, 14):
        img[y][8] = (128, 128, 132)
    img[0][8] = (96, 96, 100)
    # the pennant flying right of the pole: red, orange and purple from the top
    stripes = {2: (214, 30, 36), 3: (214, 30, 36), 4: (214, 30, 36),
               5: (247, 148, 24), 6: (247, 148, 24), 7: (247, 148, 24),
               8: (126, 44, 160), 9: (126, 44, 160), 10: (126, 44, 160)}
    for y, colour in stripes.items():
        length = 9 - 2 * abs(y - 6)
        for dx in range(1, length + 1):
            img[y][8 + dx] = colour
    return img


def impassable():
    img = blank(BLACK)
    frame(img, (80, 80, 80))
    line = (96, 96, 96)
    # zigzag lines through the middle, one across and one down, splitting it into quarters
    for i in range(1, SIZE - 1):
        wiggle = (i // 2) % 2
        img[9 + wiggle][i] = line
        img[i][9 + wiggle] = line
    return img


def team_tile(texture, border, with_army):
    img = [row[:] for row in texture]
    frame(img, border)
    return army(img) if with_army else img


def all_tiles():
    textures = [grass(301), swamp(502), stone(703)]
    tiles = {1: fog(), 2: free_territory()}
    number = 3
    for border in (LIGHT_BLUE, YELLOW):
        for texture in textures:
            tiles[number] = team_tile(texture, border, False)
            tiles[number + 1] = team_tile(texture, border, True)
            number += 2
    tiles[15] = command_post()
    tiles[16] = impassable()
    return tiles


# --- the window icon ------------------------------------------------------------------

# The classic 16-colour palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Palette index 0 is the see-through one (the icon's mask); the picture uses no black.
TRANSPARENT = 0

# A 2 x 2 piece of map, "les" fields on the left, "louka" fields on the right, with a
# red pennant on the top right field. Letters index the palette, "." is see-through.
# The grey grid is 15 x 15: four fields of 6 x 6 (a border of the team's colour round 4 x 4
# of land) between lines of one pixel. Two fields of one width do not fill 16 pixels, so
# the last row and column stay clear.
ICON = [
    "888888888888888.",
    "8EEEEEE8BBBBBB8.",
    "8E2222E8B2F99B8.",
    "8E2A22E8B2F92B8.",
    "8E22A2E8B2F22B8.",
    "8E2222E8B2F22B8.",
    "8EEEEEE8BBBBBB8.",
    "888888888888888.",
    "8EEEEEE8BBBBBB8.",
    "8E3333E8B3333B8.",
    "8E3AA3E8B3A33B8.",
    "8E3333E8B33A3B8.",
    "8E3333E8B3333B8.",
    "8EEEEEE8BBBBBB8.",
    "888888888888888.",
    "................",
]

# The sizes of the desktop icon theme; 16 is icon.png itself.
ICON_SIZES = [24, 32, 48, 64, 128, 256]


def scaled(rows, size):
    """Nearest-neighbour scaling of a square picture to size x size pixels.

    Each new pixel takes the old pixel under its centre: old = floor((new + 1/2) * n / size).
    For a whole multiple of n every old pixel becomes a square block; for 24 = 1.5 x 16 the
    old pixels alternate between one and two new pixels, the even ones single and the odd
    ones double, the same along both axes.
    """
    n = len(rows)
    pick = [(2 * i + 1) * n // (2 * size) for i in range(size)]
    return ["".join(rows[y][x] for x in pick) for y in pick]


# --- PNG writing -----------------------------------------------------------------------

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_rgb(img):
    h, w = len(img), len(img[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in img)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_palette4(rows, palette, transparent):
    """A 4-bit palette PNG; the palette entry transparent is see-through (tRNS)."""
    h, w = len(rows), len(rows[0])
    raw = b""
    for row in rows:
        idx = [transparent if ch == "." else int(ch, 16) for ch in row]
        raw += b"\x00" + bytes((idx[i] << 4) | idx[i + 1] for i in range(0, w, 2))
    plte = b"".join(bytes(c) for c in palette)
    trns = bytes(0 if i == transparent else 255 for i in range(transparent + 1))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", plte) + chunk(b"tRNS", trns) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for number, img in all_tiles().items():
        assert len(img) == SIZE and all(len(r) == SIZE for r in img)
        with open(os.path.join(out, "tile_%02d.png" % number), "wb") as f:
            f.write(png_rgb(img))
    assert len(ICON) == 16 and all(len(r) == 16 for r in ICON)
    assert all(ch != "%X" % TRANSPARENT for r in ICON for ch in r)
    with open(os.path.join(out, "icon.png"), "wb") as f:
        f.write(png_palette4(ICON, PALETTE, TRANSPARENT))
    for size in ICON_SIZES:
        with open(os.path.join(out, "icon_%d.png" % size), "wb") as f:
            f.write(png_palette4(scaled(ICON, size), PALETTE, TRANSPARENT))


if __name__ == "__main__":
    main()
