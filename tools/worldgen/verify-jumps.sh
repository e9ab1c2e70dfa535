#!/usr/bin/env bash
# Plays single jumps of the world in the game (headless, fixed step) and checks where they land:
# the checks that tied the generator's jump model to the game. Each case teleports the hero onto a
# ledge, holds Jump (and a direction) for the given frames, and compares the final height.
#   tools/worldgen/verify-jumps.sh [build/release/emberleap]
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
game="${1:-$root/build/release/emberleap}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fails=0
# name            x      y       direction frames  landing y
while read -r name x y dir frames want; do
  [ -z "$name" ] && continue
  cat > "$work/$name.script" <<SCRIPT
2 set /Player.position $x $y
20 hold Jump
22 hold $dir
$((20 + frames)) release Jump
$((21 + frames)) release $dir
330 quit
SCRIPT
  "$game" --headless --dt 0.02 --ads never --data-dir "$work/$name.data" --scene world --frames 330 \
    --input "$work/$name.script" --watch /Player.position --trace "$work/$name.jsonl" > /dev/null 2>&1
  got=$(tail -n 1 "$work/$name.jsonl" | python3 -c 'import json,sys; print(round(json.load(sys.stdin)["/Player.position"][1], 2))')
  if python3 -c "import sys; sys.exit(0 if abs($got - $want) < 0.05 else 1)"; then
    echo "ok    $name: landed at y $got"
  else
    echo "FAIL  $name: landed at y $got, expected $want"; fails=$((fails + 1))
  fi
done <<CASES
room0-tap-to-step      -1.6  -5.32  Right 10  -4.22
room0-short-to-plank    1.6  -4.22  Right 28  -2.02
room0-medium-left       6.0  -2.02  Left  46   1.28
room0-medium-to-ledge  -2.9   1.28  Left  46   4.58
room8-long-wall-bounce  2.5 107.98  Left  64 114.58
room11-full-chimney    0.25 150.88  Left  82 162.98
room30-full-to-room31 -10.2 422.58  Right 82 436.88
CASES
exit $((fails > 0))
