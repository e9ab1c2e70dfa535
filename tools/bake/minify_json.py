#!/usr/bin/env python3
"""Writes a JSON data file (scene, prefab, map, animation, settings, text) without its layout
whitespace, for the baked asset tree: the same values, a third smaller.

    minify_json.py IN OUT
"""
import json
import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: minify_json.py IN OUT")
    src, out = sys.argv[1], sys.argv[2]
    with open(src, encoding="utf-8") as f:
        text = f.read()
    try:
        data = json.loads(text)
    except ValueError as e:
        # A broken file is copied as it is: the game's own loader reports it in its one line.
        data, small = None, text
        print("minify_json.py: %s: %s (copied as it is)" % (src, e), file=sys.stderr)
    if data is not None:
        small = json.dumps(data, ensure_ascii=False, separators=(",", ":"))
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(small)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
