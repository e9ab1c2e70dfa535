#!/usr/bin/env python3
"""Builds the game world, assets/maps/world.tmj, from the room pictures in rooms.txt.

    tools/worldgen/worldgen.py            write the map and the room table of docs/world.md
    tools/worldgen/worldgen.py --check    also prove the climb with the jump model (route.py)
    tools/worldgen/worldgen.py --compare  write nothing; fail when the committed map or room table
                                          differs from what rooms.txt gives (CI)
    tools/worldgen/worldgen.py --tiles    also write the tile pictures that Tiled and
                                          tmxrasterizer show (assets/sprites/<set>/<tile>.png)

A developer tool: the game's build never runs it. The generated map is committed.
"""

import argparse
import json
import random
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ROOMS_FILE = Path(__file__).with_name("rooms.txt")
PREFABS_FILE = Path(__file__).with_name("prefabs.txt")
MAP_FILE = ROOT / "assets/maps/world.tmj"
DOC_FILE = ROOT / "docs/world.md"
SPRITES = ROOT / "assets/sprites"

TILE = 1.1  # world units per tile
PX = 16  # map pixels per tile
ROWS, COLS = 13, 22  # one room
ORIGIN_X = -COLS * TILE / 2  # the shaft is centred on x = 0
ORIGIN_Y = -7.52  # row tops at -5.32 + 1.1 k: room 0's floor carries the start (-4.4, -5.32)
ROOM_H = 14.3  # the camera box height
ROOM0_BOTTOM = -7.15
TILE_NAMES = ["ground_top", "ground_fill", "ground_left", "ground_right", "side_left", "side_right",
              "wall", "platform", "slippery", "border", "deco_0", "deco_1", "deco_2", "background"]
TILE_SETS = ["forest", "village", "caves", "ice", "ruins", "towers", "lair"]
SOLID = set("#=W~|")
START = (-4.4, -5.32)
RESPAWN = (-3.0, 526.0)


def fail(msg):
    sys.exit(f"worldgen: {msg}")


# ---- rooms.txt ---------------------------------------------------------------------------------

class Room:
    def __init__(self, number, line):
        self.number, self.line = number, line
        self.title = ""
        self.challenge = ""
        self.markers = {}  # letter -> [names]
        self.notes = []
        self.rows = []  # top row first, as written


def read_rooms(path):
    zones, rooms, room = [], [], None
    for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip()
        if not line or line.startswith("#"):
            continue
        where = f"{path.name}:{n}"
        if line.startswith("zone "):
            # zone NAME FIRST-LAST TILESET TINT MUSIC "English caption" "Russian caption"
            parts = line.split('"')
            head = parts[0].split()
            if len(head) != 6 or len(parts) < 5:
                fail(f"{where}: expected: zone NAME FIRST-LAST TILESET #TINT MUSIC \"English\" \"Russian\"")
            first, last = (int(v) for v in head[2].split("-"))
            if head[3] not in TILE_SETS:
                fail(f"{where}: unknown tile set '{head[3]}' (expected one of {', '.join(TILE_SETS)})")
            zones.append({"name": head[1], "first": first, "last": last, "tiles": head[3], "tint": head[4],
                          "music": head[5], "caption": parts[1], "captionRu": parts[3]})
        elif line.startswith("room "):
            room = Room(int(line.split()[1]), where)
            if room.number != len(rooms):
                fail(f"{where}: room {room.number} out of order (expected {len(rooms)})")
            rooms.append(room)
        elif room is None:
            fail(f"{where}: expected 'zone' or 'room' before '{line}'")
        elif line.startswith("|"):
            if len(line) != COLS or line[-1] != "|":
                fail(f"{where}: a room row is {COLS} characters between and including the two '|', got {len(line)}")
            room.rows.append(line)
        elif line.startswith("title "):
            room.title = line[6:].strip()
        elif line.startswith("challenge "):
            room.challenge = line[10:].strip()
        elif line.startswith("note "):
            room.notes.append(line[5:].strip())
        elif len(line) > 2 and line[1] == " " and line[0].islower():
            room.markers.setdefault(line[0], []).extend(line[2:].split())
        else:
            fail(f"{where}: cannot read '{line}'")
    for r in rooms:
        if len(r.rows) != ROWS:
            fail(f"{r.line}: room {r.number} has {len(r.rows)} rows, expected {ROWS}")
        used = {ch for row in r.rows for ch in row if ch.islower()}
        for ch in used - set(r.markers):
            fail(f"{r.line}: room {r.number} uses marker '{ch}' without naming it")
    return zones, rooms


def read_prefabs(path):
    """The marker-to-prefab table: marker name -> (prefab, [(property, value)])."""
    table = {}
    for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = f"{path.name}:{n}"
        marker, *rest = line.split()
        if not rest:
            fail(f"{where}: expected: MARKER PREFAB [property=value ...]")
        if marker in table:
            fail(f"{where}: marker {marker} is listed twice")
        props = []
        for item in rest[1:]:
            name, eq, text = item.partition("=")
            if not eq or not name:
                fail(f"{where}: '{item}' is not property=value")
            try:
                value = json.loads(text)
            except ValueError:
                value = text
            if type(value) not in (bool, int, float, str):
                fail(f"{where}: {name}: expected a bool, a number or a text, got '{text}'")
            props.append((name, value))
        table[marker] = (rest[0], props)
    return table


def zone_of(zones, n):
    for z in zones:
        if z["first"] <= n <= z["last"]:
            return z
    fail(f"room {n} is in no zone")


def caption_names(zones, marker, room):
    """The caption's English and Russian names: those of the zone the marker names (Caption_<Zone>)."""
    zone = next((z for z in zones if z["name"] == marker[len("Caption_"):]), None)
    if zone is None:
        fail(f"{room.line}: {marker} names no zone (expected Caption_ and a zone of the zone table)")
    return [(":LevelNameScript.LevelName", zone["caption"]), (":LevelNameScript.RuLevelName", zone["captionRu"])]


# ---- the map -----------------------------------------------------------------------------------

def world_grid(rooms):
    """All room rows stacked, bottom row first: grid[r][c] is a character."""
    grid = []
    for room in rooms:
        grid.extend(reversed(room.rows))
    return grid


def tile_for(grid, r, c):
    ch = grid[r][c]
    solid = lambda rr, cc: 0 <= rr < len(grid) and 0 <= cc < COLS and grid[rr][cc] in "#W|"
    if ch == "|":
        return "border"
    if ch == "=":
        return "platform"
    if ch == "~":
        return "slippery"
    if ch == "W":
        return "wall"
    top = not solid(r + 1, c) and not (r + 1 < len(grid) and grid[r + 1][c] in "=~")
    left, right = solid(r, c - 1), solid(r, c + 1)
    if top:
        return "ground_left" if not left and right else "ground_right" if not right and left else "ground_top"
    return "side_left" if not left else "side_right" if not right else "ground_fill"


def px_x(x):
    return (x - ORIGIN_X) / TILE * PX


def px_y(y, height_rows):
    return (height_rows * TILE - (y - ORIGIN_Y)) / TILE * PX


def prop(name, value):
    kind = {bool: "bool", int: "int", float: "float", str: "string"}[type(value)]
    return {"name": name, "type": kind, "value": value}


def build_map(zones, rooms, prefabs):
    grid = world_grid(rooms)
    height = len(grid)
    rng = random.Random(7)
    firstgid = {}
    tilesets = []
    for i, name in enumerate(TILE_SETS):
        firstgid[name] = 1 + i * len(TILE_NAMES)
        tiles = []
        for k, t in enumerate(TILE_NAMES):
            size = 32 if t == "background" else 16
            tiles.append({"id": k, "image": f"../sprites/tiles_{name}/{t}.png", "imagewidth": size,
                          "imageheight": size, "properties": [prop("sprite", t)]})
        tilesets.append({"columns": 0, "firstgid": firstgid[name], "grid": {"height": 1, "orientation": "orthogonal", "width": 1},
                         "margin": 0, "name": f"tiles_{name}", "properties": [prop("atlasPrefix", f"tiles_{name}/")],
                         "spacing": 0, "tilecount": len(TILE_NAMES), "tileheight": 32, "tilewidth": 32, "tiles": tiles})
    gid = lambda zone, t: firstgid[zone["tiles"]] + TILE_NAMES.index(t)

    layers, next_id = [], [1]

    def layer_id():
        next_id[0] += 1
        return next_id[0] - 1

    for z in zones:
        data = {k: [0] * (COLS * height) for k in ("Back", "Walls", "Ground", "Planks", "Ice", "Deco")}
        for r in range(height):
            if not (z["first"] <= r // ROWS <= z["last"]):
                continue
            i0 = (height - 1 - r) * COLS
            for c in range(COLS):
                ch = grid[r][c]
                if ch in SOLID:
                    key = {"|": "Walls", "~": "Ice", "=": "Planks"}.get(ch, "Ground")
                    data[key][i0 + c] = gid(z, tile_for(grid, r, c))
                elif r > 0 and grid[r - 1][c] == "#" and rng.random() < 0.35:
                    data["Deco"][i0 + c] = gid(z, f"deco_{rng.randrange(3)}")
                # 32-pixel backdrop tiles on every other cell (they draw two cells wide and high,
                # upward from their cell). A zone whose first row is even starts with one more row of
                # them, or its lowest row would show the zone below's backdrop.
                first_row = z["first"] * ROWS
                if (r % 2 == 1 or r == first_row) and c % 2 == 1 and c < COLS - 1:
                    data["Back"][i0 + c] = gid(z, "background")
        sub = []
        layer_props = {
            "Back": [prop("background", True), prop("sortingLayer", "Background")],
            "Walls": [prop("physicsLayer", "BorderWall"), prop("material", "NoFriction")],
            "Ground": [prop("physicsLayer", "Ground")],
            # The plank tile draws a board at the cell's top; only the board is solid.
            "Planks": [prop("physicsLayer", "Ground"), prop("solidHeight", plank_board_px(z["tiles"]))],
            "Ice": [prop("physicsLayer", "Slippery"), prop("material", "Slippery")],
            "Deco": [prop("orderInLayer", 10)],
        }
        for key in ("Back", "Walls", "Ground", "Planks", "Ice", "Deco"):
            layer = {"data": data[key], "height": height, "id": layer_id(), "name": key, "opacity": 1,
                     "properties": layer_props[key], "type": "tilelayer", "visible": True, "width": COLS, "x": 0, "y": 0}
            if key == "Back":
                layer["tintcolor"] = z["tint"]
            sub.append(layer)
        layers.append({"id": layer_id(), "layers": sub, "name": z["name"], "opacity": 1, "type": "group",
                       "visible": True, "x": 0, "y": 0})

    obj_id = [1]

    def rect(name, x0, y0, x1, y1, props):
        o = {"height": round((y1 - y0) / TILE * PX, 4), "id": obj_id[0], "name": name, "properties": props,
             "rotation": 0, "type": "", "visible": True, "width": round((x1 - x0) / TILE * PX, 4),
             "x": round(px_x(x0), 4), "y": round(px_y(y1, height), 4)}
        obj_id[0] += 1
        return o

    def point(name, x, y, props=None, cls=""):
        o = {"height": 0, "id": obj_id[0], "name": name, "point": True, "rotation": 0, "type": cls,
             "visible": True, "width": 0, "x": round(px_x(x), 4), "y": round(px_y(y, height), 4)}
        if props:
            o["properties"] = props
        obj_id[0] += 1
        return o

    left, right = ORIGIN_X, -ORIGIN_X
    room_objs, check_objs, surface_objs, marker_objs = [], [], [], []
    for room in rooms:
        n = room.number
        bottom = ROOM0_BOTTOM + ROOM_H * n
        room_objs.append(rect(f"Room{n}", left, bottom, right, bottom + ROOM_H,
                              [prop("LevelNumber", f"Room {n + 1}"), prop("room", n)]))
        # The room check runs when the hero passes the top strip of a room, upward or downward.
        # The strip lies wholly inside the room (it belongs to it), 0.8 below the border, so that
        # the hero's feet are still in this room when it is entered from either side.
        top = bottom + ROOM_H
        check_objs.append(rect(f"Check{n}", left + TILE, top - 1.9, right - TILE, top - 0.8,
                               [prop("component", "CheckPlayerPos"), prop("layer", "Trigger")]))
    for name, (x, y) in (("StartCheck", START), ("RespawnCheck", RESPAWN)):
        check_objs.append(rect(name, x - 1.0, y, x + 1.0, y + 1.5,
                               [prop("component", "CheckPlayerPos"), prop("layer", "Trigger")]))
    # Icy surfaces: a zone tagged "Slippery" over each run of ice (the hero slides and cannot save there).
    for r in range(height):
        c = 0
        while c < COLS:
            if grid[r][c] == "~" and (r + 1 >= height or grid[r + 1][c] not in SOLID):
                c0 = c
                while c + 1 < COLS and grid[r][c + 1] == "~" and (r + 1 >= height or grid[r + 1][c + 1] not in SOLID):
                    c += 1
                y = ORIGIN_Y + (r + 1) * TILE
                surface_objs.append(rect(f"Ice{len(surface_objs)}", ORIGIN_X + c0 * TILE, y, ORIGIN_X + (c + 1) * TILE,
                                         y + 0.8, [prop("tag", "Slippery"), prop("layer", "Trigger")]))
            c += 1
    for room in rooms:
        for rr, row in enumerate(reversed(room.rows)):
            for c, ch in enumerate(row):
                if ch.islower():
                    r = room.number * ROWS + rr
                    for name in room.markers[ch]:
                        # A marker of the prefab table becomes an instance of its prefab.
                        cls, overrides = prefabs.get(name, ("", []))
                        x, y = ORIGIN_X + (c + 0.5) * TILE, ORIGIN_Y + r * TILE
                        if name.startswith("Caption_") and cls:
                            # An area caption covers its whole room, so it shows however the hero comes
                            # in; its names are the zone table's.
                            overrides = overrides + caption_names(zones, name, room)
                            x, y = 0.0, ROOM0_BOTTOM + ROOM_H * (room.number + 0.5)
                        props = [prop(k, v) for k, v in overrides] or None
                        marker_objs.append(point(name, x, y, props, cls))
    # The boss block's two places: where it waits (left of the shaft) and where it stops (x = 0),
    # in the two room heights above the last room; the lair's camera boxes come with the block.
    top = ROOM0_BOTTOM + ROOM_H * len(rooms)
    marker_objs.append(point("BossBlockStart", -2 * right, top + ROOM_H))
    marker_objs.append(point("BossBlockEnd", 0.0, top + ROOM_H))
    marker_objs.append(point("BossLair", 0.0, top + ROOM_H * 1.5))
    # The shaft's right border goes on for those two room heights, so that no jump from the last room
    # leaves the world before the block is in place (the waiting block's own wall closes the left).
    marker_objs.append(point("ShaftWall", right - TILE / 2, top + ROOM_H, cls="shaft_wall"))

    def group(name, objs, lid):
        return {"draworder": "topdown", "id": lid, "name": name, "objects": objs, "opacity": 1,
                "type": "objectgroup", "visible": True, "x": 0, "y": 0}

    layers.append(group("Rooms", room_objs, layer_id()))
    layers.append(group("Checks", check_objs, layer_id()))
    layers.append(group("Surfaces", surface_objs, layer_id()))
    layers.append(group("Markers", marker_objs, layer_id()))
    return {
        "compressionlevel": -1, "height": height, "infinite": False, "layers": layers, "nextlayerid": next_id[0],
        "nextobjectid": obj_id[0], "orientation": "orthogonal",
        "properties": [prop("originX", ORIGIN_X), prop("originY", ORIGIN_Y),
                       prop("roomComponent", "BoundaryManager"),
                       prop("roomComponent.LevelText", "/Canvas/LevelText"),
                       prop("roomComponent.LevelTextPause", "/Canvas/PausePanel/MainPanel/LevelTextPause"),
                       prop("roomComponent.boundary", "../Boundary"),
                       prop("unitsPerTile", TILE)],
        "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": PX, "tilesets": tilesets,
        "tilewidth": PX, "type": "map", "version": "1.8", "width": COLS,
    }


# ---- tile pictures -----------------------------------------------------------------------------

def read_sprite_tiles(path):
    """The tiles of a .sprite file: name -> rows of RGBA tuples."""
    palette, tiles, current = {}, {}, None
    in_palette = False
    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.split("#", 1)[0].strip()
        if not line or line.startswith("version") or line.startswith("pivot"):
            continue
        if line == "palette":
            in_palette = True
            continue
        word = line.split()
        if word[0] in ("tile", "frame"):
            in_palette = False
            current = tiles.setdefault(word[1], [])
            continue
        if in_palette and len(word) == 2 and len(word[0]) == 1:
            h = word[1]
            palette[word[0]] = tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) + ((int(h[6:8], 16),) if len(h) == 8 else (255,))
            continue
        if word[0] == "mirror" and current is not None:
            current.extend([list(reversed(row)) for row in tiles[word[1]]])
            continue
        if current is not None:
            current.append([(0, 0, 0, 0) if ch == "." else palette[ch] for ch in line])
    return tiles


def plank_board_px(tile_set):
    """The height in pixels of the board that a tile set's plank tile draws: down to its lowest fully
    drawn row in the cell's top half (below the board only hangers or air)."""
    rows = read_sprite_tiles(SPRITES / f"tiles_{tile_set}.sprite")["platform"]
    full = [i for i, row in enumerate(rows[:PX // 2]) if all(px[3] > 0 for px in row)]
    return full[-1] + 1 if full else PX


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def export_tiles():
    for name in TILE_SETS:
        tiles = read_sprite_tiles(SPRITES / f"tiles_{name}.sprite")
        for t in TILE_NAMES:
            if t not in tiles:
                fail(f"tiles_{name}.sprite has no tile '{t}'")
            write_png(SPRITES / f"tiles_{name}" / f"{t}.png", tiles[t])


# ---- docs --------------------------------------------------------------------------------------

def room_table(zones, rooms):
    lines = ["| Room | Zone | Title | Challenge | Holds |", "|---|---|---|---|---|"]
    for room in rooms:
        z = zone_of(zones, room.number)
        held = sorted({name for names in room.markers.values() for name in names})
        holds = ", ".join(f"`{h}`" for h in held)
        if room.notes:
            holds = (holds + "; " if holds else "") + "; ".join(room.notes)
        lines.append(f"| {room.number} | {z['name']} | {room.title} | {room.challenge} | {holds} |")
    return "\n".join(lines)


def doc_text(zones, rooms):
    text = DOC_FILE.read_text(encoding="utf-8")
    begin, end = "<!-- rooms:begin -->", "<!-- rooms:end -->"
    if begin not in text or end not in text:
        fail(f"{DOC_FILE}: no '{begin}' ... '{end}' section to fill")
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    return head + begin + "\n" + room_table(zones, rooms) + "\n" + end + tail


def compare(path, text):
    """True when the file holds exactly `text`; else says so in one line."""
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return True
    print(f"worldgen: {path.relative_to(ROOT)} is not what {ROOMS_FILE.relative_to(ROOT)} gives: edit rooms.txt "
          f"(or prefabs.txt) and run tools/worldgen/worldgen.py, never the generated file itself")
    return False


# ---- the climb ---------------------------------------------------------------------------------

# Props that stand in for a plank ledge the map leaves out (they break, so they are not tiles): the
# checker counts the cells under the marker as a ledge this many cells wide, centred on it.
PROP_LEDGES = {"breakable_platform": 3}


def with_prop_ledges(chars, rooms, prefabs):
    chars = [list(row) for row in chars]
    for n, room in enumerate(rooms):
        for r, line in enumerate(room.rows):
            for c, ch in enumerate(line):
                for name in room.markers.get(ch, []):
                    width = PROP_LEDGES.get(prefabs.get(name, ("", []))[0], 0)
                    for cc in range(c - width // 2, c - width // 2 + width):
                        chars[n * ROWS + ROWS - 2 - r][cc] = "="
    return chars


def check_climb(rooms, show=(), prefabs=None):
    sys.path.insert(0, str(Path(__file__).parent))
    import route
    from jumps import Grid
    chars = with_prop_ledges(world_grid(rooms), rooms, prefabs or {})
    grid = Grid(len(chars), COLS, [[ch in SOLID for ch in row] for row in chars])
    start_row = round((START[1] - ORIGIN_Y) / TILE) - 1
    segs, at, parent = route.climb(grid, START[0] - ORIGIN_X, start_row)
    best = max(parent, key=lambda s: segs[s][0])
    top_room = segs[best][0] // ROWS
    respawn = at.get((round((RESPAWN[1] - ORIGIN_Y) / TILE) - 1, int((RESPAWN[0] - ORIGIN_X) // TILE)))
    for n in show:
        print(f"room {n}:")
        for i, (r, c0, c1) in enumerate(segs):
            if r // ROWS == n:
                got = parent.get(i)
                how = "start" if i in parent and got is None else (f"{got[1][0]} {'right' if got[1][1] > 0 else 'left'} from room {segs[got[0]][0] // ROWS} row {segs[got[0]][0] % ROWS}" if got else "-")
                print(f"  row {r % ROWS:2d} cols {c0:2d}-{c1:2d}: {how}")
    print(f"reached room {top_room} (row {segs[best][0]}); respawn ground {'reached' if respawn in parent else 'NOT reached'}")
    target = respawn if respawn in parent and top_room == len(rooms) - 1 else best
    # Route to the highest place of the last room.
    top = [s for s in parent if segs[s][0] // ROWS == len(rooms) - 1]
    if top:
        target = max(top, key=lambda s: segs[s][0])
    for s, t, how in route.path_to(parent, target):
        r0, r1 = segs[s][0], segs[t][0]
        name, d, bounces, xa, xb = how
        print(f"  room {r0 // ROWS:2d} row {r0 % ROWS:2d} -> room {r1 // ROWS:2d} row {r1 % ROWS:2d}: {name:6s} "
              f"{'right' if d > 0 else 'left '} from x {xa + ORIGIN_X:6.2f}..{xb + ORIGIN_X:6.2f}"
              f"{'  wall' * bounces}")
    return top_room == len(rooms) - 1 and respawn in parent


# Rows above the last room that stay walled at both borders: the block of the lair's two rooms (its
# walls once in place; before, its waiting wall on the left and the shaft wall on the right).
WALLED_ABOVE = 2 * ROWS


def check_borders(rooms, prefabs):
    """No jump from any standing place of any room leaves the world: every flight of every charge,
    both ways, from every takeoff spot 0.1 apart ends inside the shaft. Prints each escape."""
    sys.path.insert(0, str(Path(__file__).parent))
    import route
    from jumps import GROUPS, TILE as T, Grid, escapes
    chars = with_prop_ledges(world_grid(rooms), rooms, prefabs or {})
    solid = [[ch in SOLID for ch in row] for row in chars]
    walled = solid + [[c in (0, COLS - 1) for c in range(COLS)] for _ in range(WALLED_ABOVE)]
    grid = Grid(len(walled), COLS, walled, open_sides=True)
    segs, _ = route.segments(Grid(len(chars), COLS, solid))
    bad = 0
    for seg in segs:
        r = seg[0]
        lo, hi = route.standing_range(grid, seg)
        xs = [lo + i * route.SAMPLE for i in range(max(1, int((hi - lo) / route.SAMPLE) + 1))]
        for name, _, vy, vx in GROUPS:
            for d in (-1, 1):
                out = [x for x in xs if escapes(grid, x, (r + 1) * T, vx * d, vy)]
                if out:
                    bad += 1
                    print(f"  room {r // ROWS:2d} row {r % ROWS:2d}: a {name} jump {'right' if d > 0 else 'left'} "
                          f"from x {out[0] + ORIGIN_X:.2f}..{out[-1] + ORIGIN_X:.2f} leaves the world")
    print(f"borders: {len(segs)} standing places, {'no jump leaves the world' if not bad else f'{bad} escapes'}")
    return bad == 0


def map_text(tmj):
    """The map as JSON with one map row of a tile layer's cells to a line, so that diffs stay readable."""
    marker = "@@ROWS%d@@"
    rows = {}
    for i, layer in enumerate(l for l in walk_layers(tmj["layers"]) if "data" in l):
        w = layer["width"]
        cells = layer["data"]
        rows[i] = ",\n".join("    " + ",".join(str(v) for v in cells[r:r + w]) for r in range(0, len(cells), w))
        layer["data"] = marker % i
    text = json.dumps(tmj, indent=1, ensure_ascii=False)
    for i, body in rows.items():
        text = text.replace('"%s"' % (marker % i), "[\n" + body + "\n   ]")
    return text + "\n"


def walk_layers(layers):
    for layer in layers:
        yield layer
        yield from walk_layers(layer.get("layers", []))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="prove the climb with the jump model")
    ap.add_argument("--room", type=int, action="append", default=[], help="with --check: list the standing places of a room")
    ap.add_argument("--tiles", action="store_true", help="write the tile pictures for Tiled")
    ap.add_argument("--borders", action="store_true", help="only check that no jump leaves the world (writes nothing)")
    ap.add_argument("--compare", action="store_true", help="write nothing; fail when the committed files differ")
    args = ap.parse_args()
    zones, rooms = read_rooms(ROOMS_FILE)
    prefabs = read_prefabs(PREFABS_FILE)
    placed = {name for room in rooms for names in room.markers.values() for name in names}
    for marker, (prefab, _) in prefabs.items():
        if marker not in placed:
            fail(f"{PREFABS_FILE.name}: marker {marker} is in no room of {ROOMS_FILE.name}")
        if not (ROOT / "assets/prefabs" / f"{prefab}.json").exists():
            fail(f"{PREFABS_FILE.name}: {marker}: no prefab assets/prefabs/{prefab}.json")
    if args.borders:
        sys.exit(0 if check_borders(rooms, prefabs) else "worldgen: a jump leaves the world")
    tmj = build_map(zones, rooms, prefabs)
    if args.compare:
        same = [compare(MAP_FILE, map_text(tmj)), compare(DOC_FILE, doc_text(zones, rooms))]
        if not all(same):
            sys.exit(1)
        print(f"worldgen: {MAP_FILE.relative_to(ROOT)} and the room table are what rooms.txt gives")
        return
    MAP_FILE.write_text(map_text(tmj), encoding="utf-8")
    DOC_FILE.write_text(doc_text(zones, rooms), encoding="utf-8")
    if args.tiles:
        export_tiles()
    print(f"wrote {MAP_FILE.relative_to(ROOT)}: {len(rooms)} rooms, {tmj['height']} rows")
    if args.check and not check_climb(rooms, args.room, prefabs):
        sys.exit("worldgen: the climb does not reach the top")
    if args.check and not check_borders(rooms, prefabs):
        sys.exit("worldgen: a jump leaves the world")


if __name__ == "__main__":
    main()
