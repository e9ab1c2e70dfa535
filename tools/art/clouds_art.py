#!/usr/bin/env python3
"""Draws the drifting clouds and the forest's mist band into assets/sprites/clouds.sprite.

Each cloud is a union of round puffs on the pixel grid, lit from above: a bright rim on the top
edge, the body, and a shaded underside. Every zone has its own colours (dusk over the village, snow
clouds over the ice, night clouds over the towers) and two shapes, so a sky of them does not repeat.
The mist is a 32x24 tile (and a 16-pixel half to end a band) whose pattern repeats every 16 pixels across, so a band of them can slide
16 pixels and jump back without a seam. Run it again after changing anything here:

    python3 tools/art/clouds_art.py
"""
import math
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets" / "sprites" / "clouds.sprite"

# zone -> (rim, body, shade, underside edge): the characters are the palette's.
ZONES = {
    "village": ("a", "b", "c", "d"),
    "ice": ("e", "f", "g", "h"),
    "towers": ("i", "j", "l", "m"),
}
PALETTE = [
    ("a", "f8c8a0", "village, lit by the low sun"),
    ("b", "b07a98", "village, cloud"),
    ("c", "7a4e74", "village, shade"),
    ("d", "5a3656", "village, underside"),
    ("e", "ffffff", "ice, lit"),
    ("f", "dde8f4", "ice, cloud"),
    ("g", "a8b8d0", "ice, shade"),
    ("h", "6e82a4", "ice, underside"),
    ("i", "8a94c0", "towers, moonlit"),
    ("j", "3a4270", "towers, cloud"),
    ("l", "2a2f58", "towers, shade"),
    ("m", "1e2246", "towers, underside"),
    ("w", "c8e4d430", "mist, thin"),
    ("W", "d8f0e058", "mist"),
    ("X", "e8fff080", "mist, dense"),
    ("v", "141c1a", "the dark beyond the shaft (the world camera's clear colour)"),
]

# Two shapes: (width, height, puffs as (centre x, centre y from the bottom, radius)).
SHAPES = [
    (48, 18, [(9, 6, 6), (18, 9, 8.5), (29, 10, 9), (39, 6, 6.5), (24, 5, 6)]),
    (64, 22, [(9, 6, 6), (19, 10, 9), (31, 13, 10.5), (44, 10, 9), (55, 6, 6.5), (33, 5, 7)]),
]


def cloud(shape, colours):
    w, h, puffs = shape
    rim, body, shade, under = colours

    def inside(x, y):
        return any(math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r for cx, cy, r in puffs) and y >= 1

    rows = []
    for y in range(h - 1, -1, -1):
        row = ""
        for x in range(w):
            if not inside(x, y):
                row += "."
            elif not inside(x, y + 1) or not inside(x, y + 2) and (x + y) % 2 == 0:
                row += rim
            elif y <= 1 or not inside(x, y - 1):
                row += under
            elif y <= 3 + (x * 7 % 3 == 0):
                row += shade
            else:
                row += body
        rows.append(row)
    return rows


def mist():
    # Wisps of 16 pixels that repeat across the tile: a soft band 24 pixels high whose top and bottom
    # edges wave, thin at its edges and never solid, so it cannot be taken for a ledge.
    rows = []
    for y in range(24):
        row = ""
        for x in range(32):
            u = (x % 16) / 16 * 2 * math.pi
            top = 17 + 3 * math.sin(u) + 1.5 * math.sin(2 * u + 1)
            bottom = 5 + 2 * math.sin(u + 2)
            mid = (top + bottom) / 2
            half = (top - bottom) / 2
            v = 1 - abs((23 - y) - mid) / half if half > 0 else 0
            v *= 0.75 + 0.25 * math.sin(3 * u + (23 - y) * 0.5)
            row += "X" if v > 0.7 else "W" if v > 0.4 else "w" if v > 0.12 else "."
        rows.append(row)
    return rows


def main():
    out = ["# Drifting clouds of the open-air zones and the forest's mist band: drawn by",
           "# tools/art/clouds_art.py (edit that, not this). Clouds have a bottom pivot, the mist a centred one.",
           "version 1", "pivot bottom", "", "palette"]
    out += [f"{c} {rgb:<8} # {what}" for c, rgb, what in PALETTE]
    for zone, colours in ZONES.items():
        for i, shape in enumerate(SHAPES):
            out += ["", f"frame cloud_{zone}_{i}"] + cloud(shape, colours)
    band = mist()
    out += ["", "frame mist_forest", "pivot center"] + band
    out += ["", "# One period of the mist: it ends a band exactly behind the border.", "frame mist_forest_half",
            "pivot center"] + [row[:16] for row in band]
    out += ["", "# Covers a lane's clouds beyond the border walls, where the shaft's backdrop ends.",
            "tile beyond"] + ["v" * 16] * 16
    OUT.write_text("\n".join(out) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
