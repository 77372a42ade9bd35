#!/usr/bin/env python3
"""Tests of quillmoor-report's page, read as a browser and a person read it.

Page:     the page of every example is strict HTML5 (html5lib, and HTML Tidy finds no
          error), Czech, fetches nothing,
          runs no script, and holds its sections in order with a <title> on every line,
          point and tile.
Figures:  the page shows what the dump tool shows for the same events: the players'
          moves, nectar, territory and fields, every field's owner, the last value of
          each chart, and every problem with its line as --check lists it; the complete
          example's result, eliminations and key events as worked out by hand.
Pixels:   the maps rendered by rsvg-convert show, tile by tile, the very picture of
          ui/tiles that the dump's --tiles names for each view mode; the charts render.
Browser:  headless Chromium opens the pages of the examples, of the wide map and of the
          largest generated replay: the screenshot is not blank and the console stays
          silent (a control page with a console error proves that the check sees one); at
          390 px the document is no wider than the screen; printed, the page is A4.
Largest:  the page of the 32767-event replay is at most 1 MB and every chart holds at most
          1500 points.

Run by CTest as: report_page_test.py CLASS, with QM_REPORT, QM_DUMP, QM_SOURCE_DIR and
QM_GENERATE_REPLAY in the environment. Temporary files live under TMPDIR and are removed.
"""

import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr
import zlib

import html5lib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from tool_runs import EXAMPLES, SOURCE, generated_replay, run  # noqa: E402

REPORT = os.environ.get("QM_REPORT", "")
DUMP = os.environ.get("QM_DUMP", "")
XHTML = "{http://www.w3.org/1999/xhtml}"
SVG_NS = "http://www.w3.org/2000/svg"
SVG = "{%s}" % SVG_NS
VIEWER_WORDS = ["Hraci", "Pocet tahu", "Mnozstvi nektaru", "Veleni", "Velikost uzemi", "Videt vse", "Jako les",
                "Jako louka"]
MODES = [("all", "Videt vse"), ("les", "Jako les"), ("louka", "Jako louka")]
TILE = 20
ROW_LABELS = 28
COLUMN_LABELS = 18


def make_report(test, args):
    status, out, err = run(REPORT, args)
    test.assertEqual(status, 0, err)
    test.assertEqual(err, "")
    return out


def parse(test, page):
    """The page's tree; html5lib in strict mode raises at the first parse error."""
    parser = html5lib.HTMLParser(strict=True, tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=True)
    try:
        return parser.parse(page)
    except html5lib.html5parser.ParseError as e:
        test.fail("not valid HTML5: %s" % e)


def text_of(element):
    return "".join(element.itertext())


def dump_final(test, path, at=None):
    args = ["--tiles", "--compact"] + (["--at", str(at)] if at else []) + [path]
    status, out, err = run(DUMP, args)
    test.assertEqual(status, 0, err)
    return json.loads(out)


def check_lines(path):
    """(event, line, text) of every message --check lists, the loader's as event 0."""
    status, out, _ = run(DUMP, ["--check", path])
    found = []
    for line in out.decode("utf-8").splitlines():
        m = re.match(r"^.*?:(\d+): event (\d+): (.*)$", line)
        if m:
            found.append((int(m.group(2)), int(m.group(1)), m.group(3)))
            continue
        m = re.match(r"^.*?:(\d+): load: (.*)$", line)
        if m:
            found.append((0, int(m.group(1)), m.group(2)))
    return found


def decode_png(data):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG, any filter."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            ihdr = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h = int.from_bytes(ihdr[0:4], "big"), int.from_bytes(ihdr[4:8], "big")
    depth, colour, interlace = ihdr[8], ihdr[9], ihdr[12]
    assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, previous = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 3]) + ((line[i + 3],) if bpp == 4 else (255,)) for i in range(0, stride, bpp)])
        previous = line
    return w, h, rows


def scratch():
    """A folder of its own under TMPDIR, removed however the test ends."""
    return tempfile.TemporaryDirectory(prefix="qm-report-", ignore_cleanup_errors=True)


def sections(tree):
    return [s.get("id") for s in tree.iter(XHTML + "section")]


def player_section(tree):
    """The section of the game's player (#replay), or None in a build without it."""
    return next((s for s in tree.iter(XHTML + "section") if s.get("id") == "replay"), None)


def without_player(page):
    """The page's bytes with the player's section taken out."""
    return re.sub(rb'<section id="replay">.*?</section>\n', b"", page, flags=re.S)


def without_policy(page):
    """The page's bytes with its Content-Security-Policy taken out."""
    return re.sub(rb'<meta http-equiv="Content-Security-Policy"[^>]*>', b"", page)


def svg_by_id(tree, ident):
    for svg in tree.iter(SVG + "svg"):
        if svg.get("id") == ident:
            return svg
    return None


def chart_figures(tree):
    """{caption: svg} of the charts."""
    found = {}
    for figure in tree.iter(XHTML + "figure"):
        caption = figure.find(XHTML + "figcaption")
        svg = figure.find(SVG + "svg")
        if svg is not None and svg.get("class") == "chart":
            found[text_of(caption)] = svg
    return found


def last_values(svg):
    """{line name: the title of its last point} of a chart."""
    values = {}
    for group in svg.iter(SVG + "g"):
        circles = group.findall(SVG + "circle")
        if circles:
            title = text_of(circles[-1].find(SVG + "title"))
            name, rest = title.split(": ", 1)
            values[name] = rest.split(", ")[0]
    return values


def player_rows(tree):
    """{name: [cell texts]} of the players' table."""
    rows = {}
    for table in tree.iter(XHTML + "table"):
        if table.get("class") != "players":
            continue
        for tr in table.iter(XHTML + "tr"):
            cells = [text_of(td) for td in tr.findall(XHTML + "td")]
            if cells:
                rows[cells[0]] = cells
    return rows


def timeline(tree):
    """(event, line, kind, text) of every row of the timeline; the loader's event as 0."""
    entries = []
    for table in tree.iter(XHTML + "table"):
        if table.get("class") != "timeline":
            continue
        for tr in table.find(XHTML + "tbody").findall(XHTML + "tr"):
            cells = [text_of(td) for td in tr.findall(XHTML + "td")]
            event = 0 if cells[0] == "nacitani" else int(cells[0])
            entries.append((event, int(cells[1]), cells[4], cells[5]))
    return entries


def number(text):
    return int(text.replace("\u00a0", "").split(" ")[0])


class Page(unittest.TestCase):
    def check_page(self, page, has_map=True):
        tree = parse(self, page)
        # A second validator: HTML Tidy finds no error (its warnings are about the SVG
        # presentation attributes it does not know).
        done = subprocess.run(["tidy", "-errors", "-quiet", "-utf8"], input=page, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=False)
        self.assertLess(done.returncode, 2, done.stderr.decode("utf-8", "replace"))
        self.assertNotIn("Error:", done.stderr.decode("utf-8", "replace"))
        self.assertEqual(tree.get("lang"), "cs")
        head = tree.find(XHTML + "head")
        self.assertEqual(head.find(XHTML + "meta").get("charset"), "utf-8")
        # The game's player comes last, in a build that has it (emscripten): the sections
        # before it need no script.
        player = player_section(tree)
        self.assertEqual(sections(tree), ["vysledek", "hraci", "grafy", "mapa", "udalosti"] + (["replay"] if player is not None else []))
        inside_player = {id(e) for e in player.iter()} if player is not None else set()
        # Nothing to fetch and nothing to run outside the player: every address is inside
        # the page.
        for element in tree.iter():
            if id(element) in inside_player:
                continue
            self.assertNotIn(element.tag, (XHTML + "script", XHTML + "iframe", XHTML + "object", XHTML + "embed"))
            for name in ("src", "href", "{http://www.w3.org/1999/xlink}href", "srcset", "action", "data"):
                value = element.get(name)
                if value is not None:
                    self.assertTrue(value.startswith("#") or value.startswith("data:"), "%s=%s" % (name, value[:80]))
        for style in tree.iter(XHTML + "style"):
            for url in re.findall(r"url\(([^)]*)\)", style.text or ""):
                self.assertTrue(url.strip("'\"").startswith("data:"), url)
        self.assertNotIn(b"@import", page)
        # A <title> on every line, point and tile.
        for svg in tree.iter(SVG + "svg"):
            for element in svg.iter():
                if element.tag in (SVG + "circle", SVG + "use") or (element.tag == SVG + "path" and element.get("stroke-width") == "2"):
                    title = element.find(SVG + "title")
                    self.assertTrue(title is not None and text_of(title), ET.tostring(element)[:200])
        body = text_of(tree)
        if has_map:
            for word in VIEWER_WORDS:
                self.assertIn(word, body)
            images = [i for i in tree.iter(SVG + "image")]
            self.assertEqual(sorted(i.get("id") for i in images), sorted("t%d" % n for n in range(1, 17)))
        return tree

    def test_examples(self):
        for name in EXAMPLES:
            with self.subTest(name):
                path = os.path.join("examples", name)
                page = make_report(self, [path])
                final = dump_final(self, path)
                has_map = final["MapCols"] > 0 and final["EventCount"] > 0
                tree = self.check_page(page, has_map=has_map)
                if has_map:
                    cols = final["MapCols"]
                    fields = len(final["final"]["Cells"]) - 1
                    for ident, caption in MODES:
                        svg = svg_by_id(tree, "map-" + ident)
                        uses = svg.findall(SVG + "use")
                        self.assertEqual(len(uses), fields)
                        # Column letters above, row numbers to the left.
                        labels = [text_of(t) for t in svg.iter(SVG + "text")]
                        self.assertEqual(labels[:cols], [chr(65 + c) for c in range(cols)])
                        self.assertEqual(labels[cols:], [str(r) for r in range((fields + cols - 1) // cols)])

    def test_standard_input_and_output_file(self):
        path = os.path.join(SOURCE, "examples", "complete-game.txt")
        with open(path, "rb") as f:
            status, from_stdin, err = run(REPORT, ["-"], f.read())
        self.assertEqual(status, 0, err)
        with scratch() as folder:
            out = os.path.join(folder, "game.html")
            status, printed, err = run(REPORT, [path, "-o", out])
            self.assertEqual((status, printed, err), (0, b"", ""))
            with open(out, "rb") as f:
                written = f.read()
            self.assertEqual(os.listdir(folder), ["game.html"])
        # The same page, but for the name of the record, the file's name without its folders,
        # and the player, which needs the replay's file and names its scripts in the policy.
        self.assertIn(b"<dt>Zaznam</dt><dd>complete-game.txt</dd>", written)
        self.assertNotIn(os.path.dirname(path).encode(), written)
        self.assertEqual(without_policy(from_stdin).replace(b">-<", b">X<"),
                         without_policy(without_player(written)).replace(b">complete-game.txt<", b">X<"))

    def test_player_carries_the_replay_packed_whole(self):
        """The player's data block is the replay file's own bytes, whole, as one gzip member
        at the fastest level with neither a name nor a time in its header: a replay that
        packs well, one of thousands of events, and one of random bytes that does not pack
        at all. The block packs as well as zlib's fastest level does, give or take a few
        bytes for the random one, so a packer that only stores the bytes is caught."""
        import random
        rng = random.Random(25)
        noise = bytes(rng.randrange(256) for _ in range(5 * 65536 + 17))
        with scratch() as folder:
            cases = [os.path.join(SOURCE, "examples", "complete-game.txt"), generated_replay(folder, 32767)]
            noisy = os.path.join(folder, "noise.txt")
            with open(noisy, "wb") as f:
                f.write(b";M;2;3;1;3\r\n2003-10-03-09-00-00;create_world;NNN\r\n" + noise)
            cases.append(noisy)
            for path in cases:
                with self.subTest(os.path.basename(path)):
                    out = os.path.join(folder, "page.html")
                    status, _, err = run(REPORT, [path, "-o", out])
                    self.assertEqual(status, 0, err)
                    with open(out, "rb") as f:
                        page = f.read()
                    tree = parse(self, page)
                    if player_section(tree) is None:
                        self.skipTest("a build without the game's player")
                    data = next(e for e in tree.iter(XHTML + "script") if e.get("id") == "replay-data")
                    with open(path, "rb") as f:
                        replay = f.read()
                    packed = base64.b64decode(data.text, validate=True)
                    # ID1 ID2, deflate, no flags, no time, the fastest level; the system any.
                    self.assertEqual(packed[:9], bytes.fromhex("1f8b08000000000004"))
                    unpacker = zlib.decompressobj(31)
                    self.assertEqual(unpacker.decompress(packed), replay)
                    self.assertTrue(unpacker.eof)
                    self.assertEqual(unpacker.unused_data, b"")
                    zlib_packer = zlib.compressobj(1, zlib.DEFLATED, 31, 8)
                    zlib_size = len(zlib_packer.compress(replay) + zlib_packer.flush())
                    self.assertLessEqual(len(packed), zlib_size + zlib_size // 100 + 64)

    def test_hostile_names_are_text(self):
        replay = (";<b>Svet</b> & \"spol\";2;3;1;3\r\n"
                  "2003-10-03-09-00-00;create_world;NNN\r\n"
                  "2003-10-03-09-05-12;create_hq;<script>alert(1)</script>;les;A0\r\n"
                  "2003-10-03-09-40-30;create_hq;'\"&amp;;louka;C0\r\n").encode("cp1250")
        status, page, err = run(REPORT, ["-"], replay)
        self.assertEqual(status, 0, err)
        tree = self.check_page(page)
        self.assertIn("<script>alert(1)</script>", text_of(tree))
        self.assertIn("<b>Svet</b> & \"spol\"", text_of(tree.find(XHTML + "body").find(XHTML + "header")))

    def test_wide_map(self):
        # 200 columns: the 191 with a letter are labelled, every field is drawn and titled.
        page = make_report(self, ["tests/fixtures/wide-map.txt"])
        tree = self.check_page(page, has_map=False)  # a map without players
        self.assertEqual(len([i for i in tree.iter(SVG + "image")]), 16)
        svg = svg_by_id(tree, "map-all")
        uses = svg.findall(SVG + "use")
        self.assertEqual(len(uses), 200)
        self.assertEqual(len([t for t in svg.iter(SVG + "text")]), 191 + 1)
        self.assertEqual(text_of(uses[199].find(SVG + "title")).split(":")[0], "pole bez jmena (sloupec 200, radek 0)")
        self.assertEqual(svg.get("viewBox"), "0 0 4028 38")

    def test_hostile_inputs_stay_valid(self):
        # Control characters, the code page's undefined bytes (C1 controls once loaded),
        # a file name that is not UTF-8 and one with a right-to-left override.
        replay = (b";Svet\x01\x81\x83;2;3;1;3\r\n2003-10-03-09-00-00;create_world;NNN\r\n"
                  b"2003-10-03-09-05-12;create_hq;A\x88\x1bB;les;A0\r\n"
                  b"2003-10-03-09-40-30;create_hq;C\x90\x98D;louka;C0\r\n")
        with scratch() as folder:
            for name in [b"hra\xff\xfe.txt", "hra\u202etxt.exe".encode("utf-8"), b"plain.txt"]:
                with self.subTest(name=name):
                    path = os.path.join(folder.encode(), name)
                    with open(path, "wb") as f:
                        f.write(replay)
                    status, page, err = run(REPORT, [path])
                    self.assertEqual(status, 0, err)
                    self.check_page(page)
                    text = page.decode("utf-8")  # strict: the page is UTF-8
                    for bad in ["\u202e", "\x01", "\x1b"] + [chr(c) for c in range(0x80, 0xa0)]:
                        self.assertNotIn(bad, text)
                    self.assertIn("A\ufffd B", text)
                    # The file's name only, not the folders it lies in.
                    self.assertNotIn(folder, text)
                    # The policy names the page's own style sheet by its hash and, with the
                    # game's player, its scripts and styles too.
                    tree = parse(self, page)
                    csp = [m for m in tree.iter(XHTML + "meta") if m.get("http-equiv")]

                    def hashes(elements):
                        return "".join(" 'sha256-%s'" % base64.b64encode(hashlib.sha256(e.text.encode("utf-8")).digest())
                                       .decode() for e in elements)

                    styles = hashes(tree.iter(XHTML + "style"))
                    scripts = hashes(e for e in tree.iter(XHTML + "script") if e.get("type") is None)
                    expected = "default-src 'none'; style-src" + styles
                    if scripts:
                        expected += "; script-src" + scripts + " 'wasm-unsafe-eval'"
                    self.assertEqual(csp[0].get("content"), expected + "; img-src data:; base-uri 'none'; form-action 'none'")

    def test_utf8_file_gets_a_note(self):
        # The same replay saved as UTF-8 and as the game writes it: only the first gets
        # the note, in the header, before any figure.
        text = (";Pole;2;3;1;3\r\n2003-10-03-09-00-00;create_world;NNN\r\n"
                "2003-10-03-09-05-12;create_hq;Cvrček;les;A0\r\n")
        note = "Pozor: soubor se cte jako UTF-8, zaznamy her jsou ve Windows-1250."
        for encoding, noted in (("utf-8", True), ("cp1250", False)):
            with self.subTest(encoding):
                status, page, err = run(REPORT, ["-"], text.encode(encoding))
                self.assertEqual((status, err), (0, ""))
                tree = self.check_page(page)
                header = text_of(tree.find(XHTML + "body").find(XHTML + "header"))
                self.assertEqual(note in header, noted)
                self.assertEqual(text_of(tree).count(note), 1 if noted else 0)

    def test_map_that_cannot_be_drawn(self):
        # The first Brouk's command post does not read as a field, and he is the one the map
        # finds for the field the second Brouk holds: "Videt vse" and "Jako les" cannot be
        # drawn, "Jako louka" can, and the page stays whole.
        replay = (";W;2;3;1;3\r\n"
                  "2003-10-03-09-00-00;create_world;NNN\r\n"
                  "2003-10-03-09-05-12;create_hq;Brouk;les;Bx\r\n"
                  "2003-10-03-09-05-13;create_hq;Brouk;les;B0\r\n").encode("cp1250")
        status, page, err = run(REPORT, ["-"], replay)
        self.assertEqual((status, err), (0, ""))
        tree = parse(self, page)
        self.assertEqual(sections(tree), ["vysledek", "hraci", "grafy", "mapa", "udalosti"])
        self.assertIsNone(svg_by_id(tree, "map-all"))
        self.assertIsNone(svg_by_id(tree, "map-les"))
        self.assertEqual(len(svg_by_id(tree, "map-louka").findall(SVG + "use")), 3)
        self.assertEqual(text_of(tree).count("Mapu nelze nakreslit: Type mismatch"), 2)


class Figures(unittest.TestCase):
    def check_against_dump(self, path, at=None):
        page = make_report(self, (["--at", str(at)] if at else []) + [path])
        tree = parse(self, page)
        final = dump_final(self, path, at)
        players = final["final"]["Players"][1:]
        cells = final["final"]["Cells"][1:]
        rows = player_rows(tree)
        charts = chart_figures(tree)
        fields_chart = last_values(charts["Drzena pole"])
        nectar_chart = last_values(charts["Mnozstvi nektaru (ml)"])
        seen = set()
        for p in players:
            if p["Name"] in seen:
                continue  # the first player of a name holds its fields
            seen.add(p["Name"])
            owned = sum(1 for c in cells if c["Owner"] == p["Name"])
            row = rows[p["Name"]]
            self.assertEqual(number(row[6]), owned, p["Name"])
            self.assertEqual(row[2] == "hraje", p["Active"])
            if p["Active"]:
                self.assertEqual([number(row[3]), number(row[4]), number(row[5])],
                                 [p["Moves"], p["Nectar"], p["Territory"]], p["Name"])
                self.assertEqual(row[1], p["HQ"])
            else:
                # As the window shows a player out of the game: no moves, nectar or territory.
                self.assertEqual(row[1:2] + row[3:6], ["Uz nehraje", "", "", ""], p["Name"])
            if p["Name"] in fields_chart:
                self.assertEqual(number(fields_chart[p["Name"]]), owned, p["Name"])
                self.assertEqual(number(nectar_chart[p["Name"]]), p["Nectar"], p["Name"])
        # Every field named with its owner as the inspector does in "Videt vse".
        for use, cell in zip(svg_by_id(tree, "map-all").findall(SVG + "use"), cells):
            title = text_of(use.find(SVG + "title"))
            if cell["Terrain"] != "X":
                self.assertIn("Vlastnik " + (cell["Owner"] or "volne uzemi"), title)
        # Every problem of the events shown, with its line, as --check lists them: a text
        # that repeats is one row where it first showed, with the count and the last place.
        problems = [(e, line, text) for e, line, kind, text in timeline(tree) if kind == "Problem"]
        expected = {}
        for e, line, text in check_lines(path):
            if at is None or e <= at:
                first = expected.setdefault(text, [e, line, 0, e, line])
                first[2:] = [first[2] + 1, e, line]
        rows = []
        for text, (e, line, count, last_event, last_line) in expected.items():
            note = "Opakuje se %s krat, naposledy udalost %d, radek %d" % (
                "{:,}".format(count).replace(",", "\u00a0"), last_event, last_line) if count > 1 else ""
            rows.append((e, line, text + note))
        self.assertEqual(problems, rows)
        return tree

    def test_matches_the_dump(self):
        with scratch() as folder:
            generated = generated_replay(folder, 4000, 7)
            cases = [(os.path.join("examples", n), None) for n in EXAMPLES[:3]]
            cases += [("examples/complete-game.txt", 20), ("examples/rules-tour.txt", 12), (generated, None),
                      (generated, 2500)]
            for path, at in cases:
                with self.subTest(path=path, at=at):
                    self.check_against_dump(path, at)

    def test_complete_game_by_hand(self):
        tree = self.check_against_dump("examples/complete-game.txt")
        result = {text_of(dt): text_of(dd) for dt, dd in zip(tree.iter(XHTML + "dt"), tree.iter(XHTML + "dd"))}
        self.assertEqual(result["Svet"], "Mlynsky rybnik")
        self.assertEqual(result["Mapa"], "6 \u00d7 5 poli")
        self.assertEqual(result["Zacatek"], "10. 3. 2003 09:41:00")
        self.assertEqual(result["Konec"], "11. 3. 2003 10:40:00")
        self.assertEqual(result["Delka hry"], "1 d 0 h 59 min")
        self.assertEqual(result["Vitez"], "tym les (udalost 28, radek 22, 11. 3. 2003 10:40:00)")
        self.assertEqual(result["Pocet udalosti"], "28")
        self.assertEqual(result["Problemy"], "0")
        rows = player_rows(tree)
        self.assertEqual(rows["Cvr\u010dek"][2], "vyrazenudalost 27, radek 2111. 3. 2003 10:40:00dobyl Brouk")
        self.assertEqual([(e, line, kind) for e, line, kind, _ in timeline(tree)],
                         [(24, 19, "Konec ochranne lhuty"), (27, 21, "Dobyti veleni"), (28, 22, "Konec hry")])
        capture = timeline(tree)[1][3]
        self.assertIn("Dobyto veleni hrace Cvr\u010dek", capture)
        self.assertIn("Vyrazen Cvr\u010dek (louka), dobyl Brouk", capture)
        # The map after the last event: E3 taken by Brouk's Chrobak, louka sees nothing.
        e3 = 3 * 6 + 4
        self.assertEqual(text_of(svg_by_id(tree, "map-all").findall(SVG + "use")[e3].find(SVG + "title")),
                         "E3: Typ Normalni, Vlastnik Brouk, Typ armady Chrob\u00e1k, Pocet armady 3")
        self.assertEqual(text_of(svg_by_id(tree, "map-louka").findall(SVG + "use")[e3].find(SVG + "title")),
                         "E3: Vlastnik nezname uzemi")

    def test_at_outside_and_unreadable(self):
        with scratch() as folder:
            out = os.path.join(folder, "page.html")
            for args, message in [(["--at", "29", "examples/complete-game.txt"], "--at 29 is outside"),
                                  (["--at", "0", "examples/complete-game.txt"], "--at 0 is outside"),
                                  (["examples/no-such-file.txt"], "examples/no-such-file.txt: "),
                                  (["examples"], "examples: ")]:
                with self.subTest(args=args):
                    status, printed, err = run(REPORT, args + ["-o", out])
                    self.assertEqual((status, printed), (1, b""))
                    self.assertTrue(err.startswith("quillmoor-report: ") and message in err, err)
                    self.assertEqual(os.listdir(folder), [])


def xml_text(element):
    """The element as XML with plain names; namespace declarations of the HTML tree dropped."""
    tag = element.tag.split("}")[-1]
    attributes = "".join(" %s=%s" % (k.split("}")[-1], quoteattr(v)) for k, v in element.attrib.items()
                         if "xmlns" not in k)
    inner = escape(element.text or "") + "".join(xml_text(c) + escape(c.tail or "") for c in element)
    return "<%s%s>%s</%s>" % (tag, attributes, inner, tag)


def standalone_svg(svg, defs=None):
    """An SVG document of an inline <svg>, with the tile pictures' <defs> put in."""
    text = xml_text(svg)
    head = text.index(">") + 1
    text = text[:4] + ' xmlns="%s"' % SVG_NS + text[4:head] + (xml_text(defs) if defs is not None else "") + text[head:]
    return text.encode("utf-8")


def render(folder, name, svg_bytes):
    source = os.path.join(folder, name + ".svg")
    target = os.path.join(folder, name + ".png")
    with open(source, "wb") as f:
        f.write(svg_bytes)
    subprocess.run(["rsvg-convert", "-o", target, source], check=True)
    with open(target, "rb") as f:
        return decode_png(f.read())


class Pixels(unittest.TestCase):
    def setUp(self):
        self.tiles = {}
        for n in range(1, 17):
            with open(os.path.join(SOURCE, "ui", "tiles", "tile_%02d.png" % n), "rb") as f:
                self.tiles[n] = decode_png(f.read())[2]

    def check_maps(self, folder, path, at=None):
        tree = parse(self, make_report(self, (["--at", str(at)] if at else []) + [path]))
        final = dump_final(self, path, at)
        cols = final["MapCols"]
        defs = [d for d in tree.iter(SVG + "defs") if d.get("id") == "tiles"][0]
        for ident, _ in MODES:
            w, h, rows = render(folder, ident, standalone_svg(svg_by_id(tree, "map-" + ident), defs))
            expected = final["final"]["tiles"][ident]
            for i, picture in enumerate(expected):
                x0 = ROW_LABELS + (i % cols) * TILE
                y0 = COLUMN_LABELS + (i // cols) * TILE
                drawn = [row[x0:x0 + TILE] for row in rows[y0:y0 + TILE]]
                want = self.tiles[picture]
                self.assertEqual(drawn, want, "%s %s, field %d: not picture %d" % (path, ident, i + 1, picture))
        # The charts render too, each with lines in more than its background and grid.
        for caption, svg in chart_figures(tree).items():
            w, h, rows = render(folder, "chart", standalone_svg(svg))
            colours = {p for row in rows for p in row}
            self.assertGreater(len(colours), 8, caption)

    def test_tiles_equal_the_dump(self):
        with scratch() as folder:
            generated = generated_replay(folder, 3000, 3)
            for path, at in [("examples/complete-game.txt", None), ("examples/complete-game.txt", 12),
                             ("examples/rules-tour.txt", None), (generated, None), (generated, 1500)]:
                with self.subTest(path=path, at=at):
                    self.check_maps(folder, path, at)


def chromium_command():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def screenshot(folder, html_path, size="1400,2400"):
    """Opens the page in headless Chromium: (the screenshot's rows, the console's lines)."""
    profile = tempfile.mkdtemp(prefix="chromium-", dir=folder)
    shot = os.path.join(folder, "shot.png")
    command = [chromium_command(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--enable-logging=stderr", "--log-level=0", "--hide-scrollbars",
               "--window-size=" + size, "--screenshot=" + shot]
    if os.getuid() == 0:
        command.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    # Chromium keeps its crash reports under the home's configuration whatever the profile:
    # a home of its own in the scratch folder leaves the user's untouched.
    home = tempfile.mkdtemp(prefix="home-", dir=folder)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    done = subprocess.run(command + ["file://" + html_path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=240, check=False, env=env)
    console = [l for l in done.stderr.decode("utf-8", "replace").splitlines() if ":CONSOLE" in l]
    with open(shot, "rb") as f:
        rows = decode_png(f.read())[2]
    os.remove(shot)
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(home, ignore_errors=True)
    return rows, console


class Browser(unittest.TestCase):
    def test_pages_open_clean(self):
        with scratch() as folder:
            control = os.path.join(folder, "control.html")
            with open(control, "w") as f:
                f.write('<!DOCTYPE html><html lang="cs"><head><meta charset="utf-8"><title>x</title></head>'
                        '<body><p>x</p><script>console.error("control-error")</script></body></html>')
            _, console = screenshot(folder, control, "400,300")
            self.assertTrue(any("control-error" in l for l in console), "the console check sees nothing")

            generated = generated_replay(folder, 32767)
            for path in ["examples/complete-game.txt", "examples/rules-tour.txt", "tests/fixtures/wide-map.txt",
                         generated]:
                with self.subTest(path):
                    page = os.path.join(folder, "page.html")
                    status, _, err = run(REPORT, [path, "-o", page])
                    self.assertEqual(status, 0, err)
                    rows, console = screenshot(folder, page)
                    self.assertEqual(console, [])
                    # Not blank: many colours, and the page's dark text and the tiles' colours cover
                    # a good part of it.
                    pixels = [p for row in rows for p in row]
                    background = max(set(pixels[::97]), key=pixels[::97].count)
                    covered = sum(1 for p in pixels[::13] if p != background) / len(pixels[::13])
                    self.assertGreater(len(set(pixels[::7])), 200)
                    self.assertGreater(covered, 0.15)
                    # The map's tiles are there as pictures: the fog's colour and the team borders.
                    if "wide-map" not in path:
                        self.assertIn((115, 205, 237, 255), set(pixels))

    def test_phone_width(self):
        # At 390 px the document is no wider than the screen: the charts and the maps scale,
        # the tables scroll in their own boxes. The width is measured by a script put into
        # a copy of the page, whose policy would not let it run.
        with scratch() as folder:
            for path in ["examples/complete-game.txt", "tests/fixtures/wide-map.txt"]:
                with self.subTest(path):
                    page = make_report(self, [path]).decode("utf-8")
                    page = re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>', "", page)
                    page = page.replace("</body>", "<script>console.log('width=' + document.documentElement.scrollWidth"
                                        " + ' charts=' + [...document.querySelectorAll('svg.chart, svg.map')]"
                                        ".map(s => s.getBoundingClientRect().right).every(r => r <= 390))</script></body>")
                    measured = os.path.join(folder, "measured.html")
                    with open(measured, "w", encoding="utf-8") as f:
                        f.write(page)
                    # Headless Chromium's window is at least 500 px wide: the page is shown in
                    # a frame of a phone's width.
                    phone = os.path.join(folder, "phone.html")
                    with open(phone, "w", encoding="utf-8") as f:
                        f.write('<!DOCTYPE html><html lang="cs"><head><meta charset="utf-8"><title>390</title></head>'
                                '<body style="margin:0"><iframe src="measured.html" width="390" height="844" '
                                'style="border:0"></iframe></body></html>')
                    _, console = screenshot(folder, phone, "600,900")
                    found = [re.search(r"width=(\d+) charts=(\w+)", l) for l in console]
                    found = [m for m in found if m]
                    self.assertTrue(found, console)
                    self.assertLessEqual(int(found[0].group(1)), 390)
                    self.assertEqual(found[0].group(2), "true")

    def test_print_to_a4(self):
        # Printed: A4 pages that all carry something; no chart, map or row split across two
        # pages (the print style), looked at as pdftoppm renders them.
        with scratch() as folder:
            page = os.path.join(folder, "page.html")
            pdf = os.path.join(folder, "page.pdf")
            status, _, err = run(REPORT, ["examples/complete-game.txt", "-o", page])
            self.assertEqual(status, 0, err)
            profile = tempfile.mkdtemp(prefix="chromium-", dir=folder)
            home = tempfile.mkdtemp(prefix="home-", dir=folder)
            command = [chromium_command(), "--headless", "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile,
                       "--no-pdf-header-footer", "--print-to-pdf=" + pdf] + (["--no-sandbox"] if os.getuid() == 0 else [])
            env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"))
            subprocess.run(command + ["file://" + page], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           stdin=subprocess.DEVNULL, timeout=240, check=True, env=env)
            info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, check=True).stdout.decode()
            self.assertRegex(info, r"Page size:\s+59[45]\.\d+ x 84[12]\.\d+ pts \(A4\)")
            pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
            self.assertLessEqual(pages, 4)
            subprocess.run(["pdftoppm", "-png", "-r", "40", pdf, os.path.join(folder, "printed")], check=True)
            shots = sorted(n for n in os.listdir(folder) if n.startswith("printed"))
            self.assertEqual(len(shots), pages)
            for name in shots:
                with open(os.path.join(folder, name), "rb") as f:
                    pixels = {p for row in decode_png(f.read())[2] for p in row}
                self.assertGreater(len(pixels), 20, name)


class Largest(unittest.TestCase):
    def test_size_and_points(self):
        with scratch() as folder:
            generated = generated_replay(folder, 32767)
            page = make_report(self, [generated])
        # The page, and with the game's player and the replay inside it.
        self.assertLessEqual(len(without_player(page)), 1000000)
        self.assertLessEqual(len(page), 2500000)
        tree = parse(self, page)
        for caption, svg in chart_figures(tree).items():
            self.assertLessEqual(len(list(svg.iter(SVG + "circle"))), 1500, caption)
        self.assertIn("32\u00a0767", text_of(tree))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
