#!/usr/bin/env bash
# Solves a route and replays the written script through the game:
#   solve_and_replay.sh SOLVER GAME SCENE FROM ROOM|top ABOVE|- WORK_DIR [crystals]
# The replay must end with the hero in the goal room (its boundary object active), at ABOVE or
# higher when given, at the very spot where the solver's continuous run ended; with "crystals" the
# route takes every crystal on the way and the replay ends with all six crystal keys set.
set -uo pipefail
solver=$1 game=$2 scene=$3 from=$4 room=$5 above=$6 work=$7 crystals=${8:-}
rm -rf "$work" && mkdir -p "$work"
fail() { echo "route $scene $from -> $room: $*"; exit 1; }

goal=(--to-room "$room")
[ "$room" = top ] && goal=(--to-top)
[ "$above" != - ] && goal+=(--above "$above")
watch="/Player.position"
if [ "$crystals" = crystals ]; then
  goal+=(--crystals)
  for n in 1 2 3 4 5 6; do watch+=",pref.int.Crystal_$n"; done
fi
"$solver" --scene "$scene" --from "$from" "${goal[@]}" --jobs 2 --script "$work/route.script" > "$work/solve.txt"
status=$?
cat "$work/solve.txt"
[ $status -eq 0 ] || fail "the solver exited $status"

boundary=$(sed -n 's/^route through .* (boundary \(.*\))$/\1/p' "$work/solve.txt")
end=$(sed -n 's/^reached room [0-9]* at (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2/p' "$work/solve.txt")
[ -n "$boundary" ] && [ -n "$end" ] || fail "cannot read the goal from the solver's output"

mkdir -p "$work/data"
"$game" --headless --dt 0.02 --ads never --scene "$scene" --data-dir "$work/data" --input "$work/route.script" \
  --watch "$watch,$boundary.active" --trace "$work/trace.jsonl" || fail "the replay exited $?"
last=$(tail -n 1 "$work/trace.jsonl")
echo "replay ends: $last"
echo "$last" | grep -q "\"$boundary.active\":true" || fail "the replay does not end in the goal room"
pos=$(echo "$last" | sed -n 's|.*"/Player.position":\[\([^],]*\),\([^],]*\).*|\1 \2|p')
awk -v p="$pos" -v e="$end" 'BEGIN { split(p, a, " "); split(e, b, " ");
  d1 = a[1] - b[1]; d2 = a[2] - b[2]; exit !(d1 < 0.01 && d1 > -0.01 && d2 < 0.01 && d2 > -0.01) }' ||
  fail "the replay ends at ($pos), the solver's run at ($end)"
if [ "$above" != - ]; then
  awk -v p="$pos" -v h="$above" 'BEGIN { split(p, a, " "); exit !(a[2] >= h) }' ||
    fail "the replay ends at ($pos), below $above"
fi
if [ "$crystals" = crystals ]; then
  for n in 1 2 3 4 5 6; do
    echo "$last" | grep -q "\"pref.int.Crystal_$n\":1" || fail "the replay ends without Crystal_$n"
  done
fi
echo "route $scene $from -> $room: ok"
