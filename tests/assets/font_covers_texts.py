#!/usr/bin/env python3
"""Every letter the game's data can show is in the pixel font the build ships (a subset of the full
font): a new text with a letter outside it would draw as a blank box.

usage: font_covers_texts.py SOURCE_ASSETS BUILT_FONT"""
import json
import pathlib
import sys

from fontTools.ttLib import TTFont


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def main():
    assets, font = pathlib.Path(sys.argv[1]), sys.argv[2]
    covered = set(TTFont(font).getBestCmap())
    missing = {}
    for path in sorted(assets.rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (ValueError, UnicodeDecodeError) as e:
            print(f"{path}: not readable JSON: {e}")
            return 1
        for text in strings(data):
            for ch in text:
                if ch >= " " and ord(ch) not in covered:
                    missing.setdefault(ch, str(path.relative_to(assets)))
    for ch, where in sorted(missing.items()):
        print(f"{where}: U+{ord(ch):04X} {ch!r} is not in the shipped font")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
