#!/usr/bin/env python3
"""The committed pictures are what ui/tiles/draw_tiles.py draws, byte for byte, and every
icon size is the 16 x 16 icon scaled by nearest neighbour: each pixel has the colour and
the opacity of the 16 x 16 pixel under its centre, so the larger icons show no blur and no
new colour. The 16 x 16 icon itself: see-through outside one opaque rectangle, whose edge
is one unbroken frame, and inside it a grid of four fields of one size, each a whole ring
of its team's colour, "les" (light blue) on the left and "louka" (yellow) on the right.

    icon_pictures_test.py TILES_FOLDER
"""

import os
import subprocess
import sys
import tempfile
import zlib

SIZES = [24, 32, 48, 64, 128, 256]


def decode(path):
    """Rows of (r, g, b, a) from a PNG of 8-bit RGB or a 4-bit palette (with tRNS), filter
    type 0."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, chunks = 8, {}
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        chunks[kind] = chunks.get(kind, b"") + data[pos + 8:pos + 8 + length]
        pos += 12 + length
    ihdr = chunks[b"IHDR"]
    w, h = int.from_bytes(ihdr[0:4], "big"), int.from_bytes(ihdr[4:8], "big")
    depth, colour = ihdr[8], ihdr[9]
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = (w * depth + 7) // 8 if colour == 3 else w * 3
    rows = []
    for y in range(h):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        assert line[0] == 0, "%s: filter %d" % (path, line[0])
        line = line[1:]
        if colour == 3:
            assert depth == 4, path
            palette = chunks[b"PLTE"]
            alpha = chunks.get(b"tRNS", b"")
            index = [(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 0x0F for x in range(w)]
            rows.append([tuple(palette[3 * i:3 * i + 3]) + (alpha[i] if i < len(alpha) else 255,)
                         for i in index])
        else:
            assert colour == 2 and depth == 8, path
            rows.append([tuple(line[3 * x:3 * x + 3]) + (255,) for x in range(w)])
    return rows


LES = (0, 255, 255)      # the icon's light blue
LOUKA = (255, 255, 0)    # the icon's yellow


def icon_faults(icon):
    """What is wrong with the drawing of the 16 x 16 icon, as a list of texts."""
    opaque = [(x, y) for y in range(16) for x in range(16) if icon[y][x][3] == 255]
    if not opaque:
        return ["icon.png has no opaque pixel"]
    half = [(x, y) for y in range(16) for x in range(16) if icon[y][x][3] not in (0, 255)]
    if half:
        return ["icon.png has half see-through pixels, first %s" % (half[0],)]
    left, right = min(x for x, _ in opaque), max(x for x, _ in opaque)
    top, bottom = min(y for _, y in opaque), max(y for _, y in opaque)
    faults = []
    clear = [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1) if icon[y][x][3] != 255]
    if clear:
        faults.append("see-through pixels inside the picture, first %s" % (clear[0],))
    rgb = lambda x, y: icon[y][x][:3]
    frame = rgb(left, top)
    edge = [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)
            if (x in (left, right) or y in (top, bottom)) and rgb(x, y) != frame]
    if edge:
        faults.append("the frame is broken at %s" % (edge,))
    # The grid's lines: inner columns and rows of the frame's colour all along.
    cols = [x for x in range(left + 1, right) if all(rgb(x, y) == frame for y in range(top, bottom + 1))]
    rows = [y for y in range(top + 1, bottom) if all(rgb(x, y) == frame for x in range(left, right + 1))]
    if len(cols) != 1 or len(rows) != 1:
        return faults + ["not a grid of 2 x 2 fields: lines at columns %s, rows %s" % (cols, rows)]
    spans_x = [(left + 1, cols[0] - 1), (cols[0] + 1, right - 1)]
    spans_y = [(top + 1, rows[0] - 1), (rows[0] + 1, bottom - 1)]
    sizes = {(x1 - x0 + 1, y1 - y0 + 1) for x0, x1 in spans_x for y0, y1 in spans_y}
    if len(sizes) != 1:
        faults.append("the fields differ in size: %s" % sorted(sizes))
    for side, (x0, x1) in enumerate(spans_x):
        team = (LES, LOUKA)[side]
        for y0, y1 in spans_y:
            ring = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
                    if (x in (x0, x1) or y in (y0, y1)) and rgb(x, y) != team]
            if ring:
                faults.append("the field at %s breaks its border of %s at %s" % ((x0, y0), team, ring))
    return faults


def main():
    tiles = sys.argv[1]
    failures = []
    committed = sorted(f for f in os.listdir(tiles) if f.endswith(".png"))
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(tiles, "draw_tiles.py"), out], check=True)
        drawn = sorted(os.listdir(out))
        if drawn != committed:
            failures.append("the script draws %s, the folder holds %s" % (drawn, committed))
        for name in committed:
            if name in drawn and open(os.path.join(out, name), "rb").read() != open(os.path.join(tiles, name), "rb").read():
                failures.append("%s differs from what draw_tiles.py draws" % name)

    small = decode(os.path.join(tiles, "icon.png"))
    if len(small) != 16 or any(len(r) != 16 for r in small):
        failures.append("icon.png is not 16 x 16")
    else:
        failures += ["icon.png: " + f for f in icon_faults(small)]
    for size in SIZES:
        big = decode(os.path.join(tiles, "icon_%d.png" % size))
        if len(big) != size or any(len(r) != size for r in big):
            failures.append("icon_%d.png is not %d x %d" % (size, size, size))
            continue
        centre = [int((i + 0.5) * 16 / size) for i in range(size)]
        wrong = [(x, y) for y in range(size) for x in range(size) if big[y][x] != small[centre[y]][centre[x]]]
        if wrong:
            failures.append("icon_%d.png: %d pixels not the 16 x 16 pixel under their centre, first %s"
                            % (size, len(wrong), wrong[0]))
    for f in failures:
        print("FAIL:", f)
    print("%d pictures checked, %d failures" % (len(committed), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
