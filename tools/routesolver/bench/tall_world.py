#!/usr/bin/env python3
"""Builds a tall test world for timing the route solver: the six-room test world's pattern stacked
to ROOMS rooms, in a copy of the built asset folder (everything else linked, not copied).

    tall_world.py BUILT_ASSETS OUT_ASSETS ROOMS [--save-point]
    EMBERLEAP_ASSETS=OUT_ASSETS emberleap_routesolver --scene tallworld --jobs 2
"""
import base64
import copy
import json
import os
import struct
import sys
import zlib


def cells(layer):
    """A tile layer's cell ids: a list, or the baked tree's Base64 of zlib'd uint32 LE."""
    data = layer["data"]
    if isinstance(data, list):
        return data
    raw = base64.b64decode(data)
    if layer.get("compression") == "zlib":
        raw = zlib.decompress(raw)
    return list(struct.unpack("<%dI" % (len(raw) // 4), raw))


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[4:] not in ([], ["--save-point"]):
        sys.exit("usage: tall_world.py BUILT_ASSETS OUT_ASSETS ROOMS [--save-point]")
    src, out, rooms = sys.argv[1], sys.argv[2], int(sys.argv[3])
    save_point = len(sys.argv) == 5
    os.makedirs(out, exist_ok=True)
    for entry in os.listdir(src):
        if entry in ("scenes", "maps"):
            continue
        link = os.path.join(out, entry)
        if not os.path.lexists(link):
            os.symlink(os.path.abspath(os.path.join(src, entry)), link)
    for sub in ("scenes", "maps"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
        for f in os.listdir(os.path.join(src, sub)):
            link = os.path.join(out, sub, f)
            if not os.path.lexists(link):
                os.symlink(os.path.abspath(os.path.join(src, sub, f)), link)

    with open(os.path.join(src, "maps", "testworld.tmj")) as f:
        base = json.load(f)
    width, base_rows = base["width"], base["height"]
    room_rows = 15
    rows = room_rows * rooms
    tall = copy.deepcopy(base)
    tall["height"] = rows

    def base_row(r):
        # Top and bottom rows as in the test world; inside, the pattern repeats every 12 rows.
        y = rows - 1 - r
        if r == 0:
            return 0
        if r == rows - 1:
            return base_rows - 1
        return base_rows - 1 - (((y - 1) % 12) + 13)

    for layer in tall["layers"]:
        if layer["type"] == "tilelayer":
            data = cells(layer)
            layer.pop("encoding", None)
            layer.pop("compression", None)
            layer["height"] = rows
            layer["data"] = [data[base_row(r) * width + c] for r in range(rows) for c in range(width)]
        elif layer["name"] == "Rooms":
            proto = layer["objects"][0]
            layer["objects"] = []
            for k in range(rooms):
                o = copy.deepcopy(proto)
                o.update(id=1000 + k, name="Room%d" % k, y=(rooms - 1 - k) * 240)
                o["properties"] = [{"name": "LevelNumber", "type": "string", "value": "Room %d" % (k + 1)},
                                   {"name": "room", "type": "int", "value": k}]
                layer["objects"].append(o)
        elif layer["name"] == "Checks":
            proto = layer["objects"][0]
            layer["objects"] = []
            for k in range(rooms - 1):
                o = copy.deepcopy(proto)
                o.update(id=2000 + k, name="Check%d" % k, y=(rooms - 1 - k) * 240 + 10.0)
                layer["objects"].append(o)
    tall["nextobjectid"] = 3000
    maps = os.path.join(out, "maps", "tallworld.tmj")
    if os.path.lexists(maps):
        os.remove(maps)
    with open(maps, "w") as f:
        json.dump(tall, f)

    with open(os.path.join(src, "scenes", "testworld.json")) as f:
        scene = json.loads(f.read().replace("maps/testworld.tmj", "maps/tallworld.tmj"))
    if save_point:
        # As in the game world: the hero is placed from the progress store before the first frame.
        for o in scene["objects"]:
            if o.get("name") == "LevelManager":
                o["components"].append({"type": "SavePoint", "Player": "/Player", "Timer": 60})
    path = os.path.join(out, "scenes", "tallworld.json")
    if os.path.lexists(path):
        os.remove(path)
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)


if __name__ == "__main__":
    main()
