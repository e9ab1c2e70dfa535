#!/usr/bin/env python3
"""Writes a JSON data file (scene, prefab, map, animation, settings, text) without its layout
whitespace, for the baked asset tree: the same values, a third smaller. A Tiled map's tile layers
are packed as Tiled's own Base64 zlib form (the same cells, a thirtieth of the text).

    minify_json.py IN OUT
"""
import base64
import json
import os
import struct
import sys
import zlib


def pack_tile_layers(layers):
    """Rewrites each tile layer's array of cell ids (in groups too) as Base64 of zlib'd uint32 LE."""
    for layer in layers:
        if layer.get("type") == "group":
            pack_tile_layers(layer.get("layers", []))
            continue
        data = layer.get("data")
        if layer.get("type") != "tilelayer" or not isinstance(data, list) or "encoding" in layer:
            continue
        if not all(isinstance(v, int) and 0 <= v <= 0xFFFFFFFF for v in data):
            continue  # left as it is: the game's loader names the bad cell
        raw = struct.pack("<%dI" % len(data), *data)
        layer["data"] = base64.b64encode(zlib.compress(raw, 9)).decode("ascii")
        layer["encoding"] = "base64"
        layer["compression"] = "zlib"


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
        if src.endswith(".tmj") and isinstance(data, dict) and isinstance(data.get("layers"), list):
            pack_tile_layers(data["layers"])
        small = json.dumps(data, ensure_ascii=False, separators=(",", ":"))
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(small)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
