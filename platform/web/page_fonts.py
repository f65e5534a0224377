#!/usr/bin/python3
# The fonts the page ships: the desktop's DejaVu fonts cut down to the
# characters the game can show (ASCII, Latin-1, and every character of every
# string in the asset folder's documents), so a new word in a document is
# covered by the next build by itself.
#
# The rule that is easy to break: the cut font must draw those characters as
# the whole font does on the desktop. SDL_ttf (built without HarfBuzz) reads
# the old "kern" table and the hinting, never the OpenType layout tables, so
# "kern" and the hinting are kept and the layout tables dropped.
#
# usage: page_fonts.py subset ASSETS OUT_DIR FONT...
#          writes OUT_DIR/<name of FONT> for each FONT; a character of the
#          assets that FONT has no glyph for stops it, naming file and field.
#        page_fonts.py check ASSETS PAGE_JS PAGE_DATA PATH...
#          reads each PATH (a file as the page's file system holds it) out of
#          the page's packed data and checks it has a glyph for every character
#          the game can show; prints one line a font, exits 1 on a missing one.
# Debian's python3-fonttools, for Debian's python3.
import json
import os
import re
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("page_fonts.py: fontTools is missing: apt-get install python3-fonttools")

# Printable ASCII and Latin-1 (no-break space to ÿ): what any text may use.
BASE = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA0, 0x100)]


def asset_characters(assets):
    """Each character of the assets' strings, with the first place it is in."""
    where = {}

    def walk(value, path, file):
        if isinstance(value, str):
            for ch in value:
                if ch >= " " and ch not in where:
                    where[ch] = (file, path, value)
        elif isinstance(value, dict):
            for key, item in value.items():
                walk(item, f"{path}.{key}" if path else key, file)
        elif isinstance(value, list):
            for i, item in enumerate(value):
                walk(item, f"{path}[{i}]", file)

    for folder, dirs, files in os.walk(assets):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            file = os.path.join(folder, name)
            try:
                with open(file, encoding="utf-8") as f:
                    document = json.load(f)
            except (OSError, ValueError) as e:
                sys.exit(f"page_fonts.py: {file}: cannot read it as JSON: {e}")
            walk(document, "", file)
    return where


def shown_characters(assets):
    where = asset_characters(assets)
    return sorted(set(BASE) | set(where)), where


def missing(font, characters):
    cmap = font.getBestCmap()
    return [ch for ch in characters if ord(ch) not in cmap]


def describe(ch):
    return f"U+{ord(ch):04X} ({ch!r})"


def cut(assets, out_dir, fonts):
    characters, where = shown_characters(assets)
    os.makedirs(out_dir, exist_ok=True)
    for source in fonts:
        whole = TTFont(source)
        for ch in missing(whole, characters):
            if ch in where:
                file, path, text = where[ch]
                sys.exit(f"page_fonts.py: {file}: {path}: \"{text}\" holds {describe(ch)}, "
                         f"which {source} has no glyph for (it would show as a box)")
            sys.exit(f"page_fonts.py: {source} has no glyph for {describe(ch)} (ASCII and Latin-1 are always shipped)")
        options = subset.Options()
        options.drop_tables = [t for t in options.drop_tables if t != "kern"] + [
            "FFTM", "GSUB", "GPOS", "GDEF", "MATH"]
        options.layout_features = []
        options.notdef_outline = True  # a character no one planned for shows as a box, as on the desktop
        options.hinting = True
        options.legacy_kern = True
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=[ord(ch) for ch in characters])
        cutter.subset(whole)
        out = os.path.join(out_dir, os.path.basename(source))
        whole.save(out + ".partial")
        os.replace(out + ".partial", out)


def packed_files(page_js, page_data):
    """The page's packed files, {path: bytes}, from the loader's file list."""
    with open(page_js, encoding="utf-8") as f:
        js = f.read()
    with open(page_data, "rb") as f:
        data = f.read()
    entries = re.findall(r'\{"filename":"([^"]+)","start":(\d+),"end":(\d+)', js)
    if not entries:
        sys.exit(f"page_fonts.py: {page_js}: no list of packed files in it")
    return {name: data[int(a):int(b)] for name, a, b in entries}


def check(assets, page_js, page_data, paths):
    import io
    characters, where = shown_characters(assets)
    files = packed_files(page_js, page_data)
    bad = 0
    for path in paths:
        if path not in files:
            print(f"FAIL the page ships no {path} (the renderer reads its text's font there)")
            bad += 1
            continue
        lacking = missing(TTFont(io.BytesIO(files[path])), characters)
        if lacking:
            shown = ", ".join(describe(ch) + (f" in {where[ch][0]}: {where[ch][1]}" if ch in where else "")
                              for ch in lacking[:8])
            print(f"FAIL {path} as shipped lacks {len(lacking)} of the {len(characters)} characters the game can show: {shown}")
            bad += 1
        else:
            print(f"ok   {path} as shipped draws all {len(characters)} characters the game can show "
                  f"({len(where)} of them in the assets' text), {len(files[path])} bytes")
    return 1 if bad else 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "subset":
        cut(argv[2], argv[3], argv[4:])
        return 0
    if len(argv) >= 6 and argv[1] == "check":
        return check(argv[2], argv[3], argv[4], argv[5:])
    sys.exit("usage: page_fonts.py subset ASSETS OUT_DIR FONT... | check ASSETS PAGE_JS PAGE_DATA PATH...")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
