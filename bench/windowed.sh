#!/usr/bin/env bash
# Windowed CPU per frame: the release game in a 1280x720 window under Xvfb, pinned to two cores, in
# the world's first room (the tutorial closed, the hero standing, then walking to and fro). Prints
# the game's CPU time (user + sys, the GL driver's threads included) per frame with the screen
# effect on (the default) and off. Start-up is taken out by running a short and a long run and
# dividing the difference by the frames between them.
#
# usage: bench/windowed.sh [-r REPEATS] [-c CPUS] [GAME ...]
#   GAME     game binaries to measure, run alternately (default: build/release/emberleap)
#   -r N     runs of each pair of lengths (default 5); the median is printed
#   -c LIST  the cores to pin to (default 0,1)
set -euo pipefail

repeats=5
cpus=0,1
while getopts "r:c:" opt; do
    case $opt in
    r) repeats=$OPTARG ;;
    c) cpus=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
root=$(cd "$(dirname "$0")/.." && pwd)
games=("$@")
[ ${#games[@]} -gt 0 ] || games=("$root/build/release/emberleap")
for g in "${games[@]}"; do
    [ -x "$g" ] || { echo "windowed.sh: no game binary at $g" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "windowed.sh: Xvfb is not installed" >&2; exit 2; }

short=400
long=1400
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number.
display=
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=$n
        break
    fi
done
[ -n "$display" ] || { echo "windowed.sh: no free X display" >&2; exit 2; }
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=":$display"

# Close the three tutorial pages, stand, then walk right and back every 200 frames (the hero stays
# in the first room, so the camera stands still).
{
    echo "20 call /Tutorial:TutorialControl.NextButton"
    echo "21 call /Tutorial:TutorialControl.NextButton"
    echo "22 call /Tutorial:TutorialControl.NextButton"
    for ((f = 200; f < long + 200; f += 200)); do
        echo "$f hold Right"
        echo "$((f + 60)) release Right"
        echo "$((f + 100)) hold Left"
        echo "$((f + 160)) release Left"
    done
} >"$work/walk.script"

# CPU seconds (user + sys) of one run of `frames` frames.
cpu_of() {
    local game=$1 effect=$2 frames=$3
    local data="$work/data-$effect"
    rm -rf "$data"
    mkdir -p "$data"
    echo "{\"version\": 1, \"ints\": {\"ScreenEffect\": $effect}, \"floats\": {}}" >"$data/settings.json"
    /usr/bin/time -f "%U %S" -o "$work/time" taskset -c "$cpus" "$game" --scene world --data-dir "$data" \
        --window 1280x720 --frames "$frames" --input "$work/walk.script" --mute >/dev/null 2>&1
    awk '{ printf "%.4f\n", $1 + $2 }' "$work/time"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "windowed CPU per frame (ms), 1280x720 under Xvfb, cores $cpus, $repeats runs of $short and $long frames"
for effect in 1 0; do
    for g in "${games[@]}"; do
        : >"$work/ms-$effect-$(basename "$g")"
    done
    for ((r = 0; r < repeats; ++r)); do
        for g in "${games[@]}"; do
            a=$(cpu_of "$g" "$effect" "$short")
            b=$(cpu_of "$g" "$effect" "$long")
            awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.3f\n", (b - a) * 1000 / n }' \
                >>"$work/ms-$effect-$(basename "$g")"
        done
    done
    for g in "${games[@]}"; do
        f="$work/ms-$effect-$(basename "$g")"
        printf "screen effect %-3s %-40s median %s ms  (runs: %s)\n" "$([ "$effect" = 1 ] && echo on || echo off)" \
            "$g" "$(median <"$f")" "$(tr '\n' ' ' <"$f")"
    done
done
