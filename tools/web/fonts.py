#!/usr/bin/python3
"""The page's fonts: the game's font files cut down to the characters it can be asked to draw.

Which characters:
  - every text of the localization table, in all its languages;
  - every string literal in the game's sources (the rival names, symbols drawn as text);
  - what a player may type as a name in the ten languages: printable ASCII, Latin-1 and Latin
    Extended-A (the accented letters of es fr de it pt), basic Cyrillic, general punctuation,
    the whole of hiragana and katakana, the fullwidth forms, and the common-use sets of the
    three national standards: the 2,350 Hangul syllables of KS X 1001, the 3,755 level-1 hanzi
    of GB 2312 and the 2,965 level-1 kanji of JIS X 0208.
A character outside these (a rare hanja in a name) falls back to no glyph, as it would with a
font that lacks it.

The collections keep the faces the game picks by region (JP, KR, SC), so that the game finds
them by family as in the full files. Each face holds the common part and its own region's
national set (the Japanese face the kanji, the Korean one the Hangul, the Chinese one the
hanzi): a Korean player's name is drawn with the Korean face.
"""
import argparse
import csv
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

SOURCES = {
    "DejaVuSans.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    # No bold CJK file: it would double the largest part of the download, and the game draws
    # bold CJK text by emboldening the regular face where the bold file is missing.
    "NotoSansCJK-Regular.ttc": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
}


def national_set(codec, rows, cells=range(0xA1, 0xFF)):
    chars = set()
    for row in rows:
        for cell in cells:
            try:
                chars.add(bytes([row, cell]).decode(codec))
            except UnicodeDecodeError:
                pass
    return chars


def characters(table, sources):
    chars = set()
    with open(table, encoding="utf-8", newline="") as f:
        for row in csv.reader(f):
            for cell in row:
                chars.update(cell)
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for root, _, files in os.walk(sources):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    for text in literal.findall(f.read()):
                        chars.update(text)
    ranges = [(0x20, 0x7E), (0xA0, 0x17F), (0x400, 0x45F), (0x2010, 0x2027), (0x2030, 0x203A),
              (0x3000, 0x30FF), (0xFF01, 0xFF5E)]
    for low, high in ranges:
        chars.update(chr(c) for c in range(low, high + 1))
    return {ord(c) for c in chars if ord(c) >= 0x20}


def codes(chars):
    return {ord(c) for c in chars}


REGIONAL = {
    "Noto Sans CJK JP": lambda: codes(national_set("euc_jp", range(0xB0, 0xD0))),  # JIS X 0208 level 1
    "Noto Sans CJK KR": lambda: codes(national_set("euc_kr", range(0xB0, 0xC9))),  # KS X 1001 Hangul
    "Noto Sans CJK SC": lambda: codes(national_set("gb2312", range(0xB0, 0xD8))),  # GB 2312 level 1
}


def options():
    o = subset.Options()
    o.layout_features = ["*"]      # vertical forms, locl and the rest as the full font has them
    o.name_IDs = ["*"]             # the family names the game looks faces up by
    o.name_languages = ["*"]
    o.notdef_outline = True
    o.hinting = False              # drawn at many sizes, hinting buys little here
    o.drop_tables += ["DSIG"]
    return o


def cut(font, unicodes):
    s = subset.Subsetter(options())
    s.populate(unicodes=unicodes)
    s.subset(font)
    return font


def family(font):
    name = font["name"]
    return str(name.getDebugName(16) or name.getDebugName(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--table", required=True)
    parser.add_argument("--sources", required=True)
    args = parser.parse_args()
    unicodes = characters(args.table, args.sources)
    os.makedirs(args.out, exist_ok=True)
    for name, path in SOURCES.items():
        target = os.path.join(args.out, name)
        if name.endswith(".ttc"):
            faces = []
            for index in range(len(TTCollection(path).fonts)):
                font = TTFont(path, fontNumber=index, lazy=False)
                if family(font) in REGIONAL:
                    faces.append(cut(font, unicodes | REGIONAL[family(font)]()))
            if len(faces) != len(REGIONAL):
                sys.exit(f"fonts.py: {path} lacks one of {list(REGIONAL)}")
            collection = TTCollection()
            collection.fonts = faces
            collection.save(target, shareTables=True)
        else:
            cut(TTFont(path), unicodes).save(target)
        print(f"fonts.py: {name}: {os.path.getsize(path)} -> {os.path.getsize(target)} bytes")
    print(f"fonts.py: {len(unicodes)} characters in every face, and a region's own in its CJK face")


if __name__ == "__main__":
    main()
