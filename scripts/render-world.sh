#!/usr/bin/env bash
# Renders the whole world map to one picture for review: docs/world.png (or the path given).
# Writes the tile pictures Tiled needs first (from assets/sprites/tiles_*.sprite), then asks
# tmxrasterizer (Debian package tiled; scripts/install-deps.sh installs it) to draw the map.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/world.png}"
command -v tmxrasterizer > /dev/null || { echo "render-world: tmxrasterizer not found (install the package tiled)" >&2; exit 1; }
python3 "$root/tools/worldgen/worldgen.py" --tiles > /dev/null
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=offscreen tmxrasterizer --scale 0.5 "$root/assets/maps/world.tmj" "$out"
echo "wrote $out"
