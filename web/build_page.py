#!/usr/bin/env python3
"""Puts the page together: one HTML file that holds everything it needs.

The template's markers are replaced by the styles, the script, the core (emscripten's
single-file module, the wasm inside it) and the 16 tile pictures as data: URIs, in the
order of their numbers. The output is written only when it is whole.
"""
import argparse
import base64
import json
import os
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--viewer", required=True)
    parser.add_argument("--style", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--core", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("tiles", nargs=16)
    args = parser.parse_args()

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    tiles = []
    for path in args.tiles:
        with open(path, "rb") as f:
            tiles.append("data:image/png;base64," + base64.b64encode(f.read()).decode("ascii"))
    core = read(args.core)
    # Inside a <script> element only "</script" ends it; the core is minified JavaScript.
    for text in (core, read(args.script)):
        if "</script" in text.lower():
            sys.exit("build_page.py: a script holds </script")
    # The viewer's markup goes in first: it holds markers of its own.
    page = read(args.template).replace("@VIEWER@", read(args.viewer))
    replacements = {
        "@STYLE@": read(args.style),
        "@VERSION@": args.version,
        "@TILES@": json.dumps(tiles),
        # The core's loader reads the wasm inside it; without fetch it does not first try
        # to download that data: address, which the page's policy forbids.
        "@CORE@": "const QuillmoorCore = (function () { const fetch = undefined;\n" + core + "\nreturn QuillmoorCore; })();",
        "@SCRIPT@": read(args.script),
    }
    for marker, text in replacements.items():
        if marker not in page:
            sys.exit(f"build_page.py: {marker} is not in the template")
    # Replaced in one pass, so that a marker inside an inserted text stays as it is.
    out = []
    rest = page
    while True:
        hits = [(rest.find(m), m) for m in replacements if rest.find(m) >= 0]
        if not hits:
            out.append(rest)
            break
        pos, marker = min(hits)
        out.append(rest[:pos])
        out.append(replacements[marker])
        rest = rest[pos + len(marker):]
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("".join(out))
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
