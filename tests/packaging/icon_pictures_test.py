#!/usr/bin/env python3
"""The committed pictures are what ui/tiles/draw_tiles.py draws, byte for byte, and every
icon size is the 16 x 16 icon scaled by nearest neighbour: each pixel has the colour of
the 16 x 16 pixel under its centre, so the larger icons show no blur and no new colour.

    icon_pictures_test.py TILES_FOLDER
"""

import os
import subprocess
import sys
import tempfile
import zlib

SIZES = [24, 32, 48, 64, 128, 256]


def decode(path):
    """Rows of (r, g, b) from a PNG of 8-bit RGB or a 4-bit palette, filter type 0."""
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
            index = [(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 0x0F for x in range(w)]
            rows.append([tuple(palette[3 * i:3 * i + 3]) for i in index])
        else:
            assert colour == 2 and depth == 8, path
            rows.append([tuple(line[3 * x:3 * x + 3]) for x in range(w)])
    return rows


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
