#!/usr/bin/env bash
# Windowed CPU per frame: the release game in a 1280x720 window under Xvfb, pinned to two cores.
# Modes: "world", the world's first room (the tutorial closed, the hero standing, then walking to and
# fro) with the screen effect on (the default) and off; "paused", the same room with the pause panel
# open (effect on); "menu", the main menu standing. Prints the game's CPU time (user + sys, the GL
# driver's threads included) per frame and as a share of one core, and the draw calls per frame
# (the median of a --bench run). Start-up is taken out by running a short and a long run and
# dividing the difference by the frames between them.
#
# usage: bench/windowed.sh [-r REPEATS] [-c CPUS] [-m MODES] [GAME ...]
#   GAME     game binaries to measure, run alternately (default: build/release/emberleap)
#   -r N     runs of each pair of lengths (default 5); the median is printed
#   -c LIST  the cores to pin to (default 0,1)
#   -m LIST  modes, comma-separated (default world,paused,menu)
# BENCH_DISPLAY=N uses X display :N (an Xvfb is started on it unless one runs there already);
# without it the first free display from :90 on is taken.
set -euo pipefail

repeats=5
cpus=0,1
modes=world,paused,menu
while getopts "r:c:m:" opt; do
    case $opt in
    r) repeats=$OPTARG ;;
    c) cpus=$OPTARG ;;
    m) modes=$OPTARG ;;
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

# The display: the one asked for, else a free one.
display=${BENCH_DISPLAY:-}
display=${display#:}
if [ -z "$display" ]; then
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            display=$n
            break
        fi
    done
    [ -n "$display" ] || { echo "windowed.sh: no free X display" >&2; exit 2; }
fi
if [ ! -e "/tmp/.X11-unix/X$display" ]; then
    Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    sleep 1
fi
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
} >"$work/world.script"
# The tutorial closed, then the pause button clicked: the pause panel stays open.
{
    echo "20 call /Tutorial:TutorialControl.NextButton"
    echo "21 call /Tutorial:TutorialControl.NextButton"
    echo "22 call /Tutorial:TutorialControl.NextButton"
    echo "100 press /Canvas/PauseButton"
    echo "101 unpress /Canvas/PauseButton"
} >"$work/paused.script"
: >"$work/menu.script"

# Runs one game: `run GAME MODE EFFECT FRAMES [EXTRA ARGS]`, CPU and wall seconds into $work/time.
run() {
    local game=$1 mode=$2 effect=$3 frames=$4
    shift 4
    local data="$work/data-$effect"
    rm -rf "$data"
    mkdir -p "$data"
    echo "{\"version\": 1, \"ints\": {\"ScreenEffect\": $effect}, \"floats\": {}}" >"$data/settings.json"
    local scene=world
    [ "$mode" = menu ] && scene=menu
    /usr/bin/time -f "%U %S %e" -o "$work/time" taskset -c "$cpus" "$game" --scene "$scene" --data-dir "$data" \
        --window 1280x720 --frames "$frames" --input "$work/$mode.script" --mute "$@" >"$work/out" 2>&1
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "windowed CPU per frame, 1280x720 under Xvfb, cores $cpus, $repeats runs of $short and $long frames"
# Each case: a mode and the screen effect.
cases=()
for m in ${modes//,/ }; do
    case $m in
    world) cases+=("world 1" "world 0") ;;
    paused) cases+=("paused 1") ;;
    menu) cases+=("menu 1") ;;
    *) echo "windowed.sh: unknown mode $m" >&2; exit 2 ;;
    esac
done
for c in "${cases[@]}"; do
    read -r mode effect <<<"$c"
    for gi in "${!games[@]}"; do
        : >"$work/ms-$c-$gi"
        : >"$work/core-$c-$gi"
    done
    for ((r = 0; r < repeats; ++r)); do
        for gi in "${!games[@]}"; do
            g=${games[$gi]}
            run "$g" "$mode" "$effect" "$short"
            read -r au as ae <"$work/time"
            run "$g" "$mode" "$effect" "$long"
            read -r bu bs be <"$work/time"
            awk -v a="$au $as $ae" -v b="$bu $bs $be" -v n=$((long - short)) 'BEGIN {
                split(a, x, " "); split(b, y, " ")
                cpu = (y[1] + y[2]) - (x[1] + x[2]); wall = y[3] - x[3]
                printf "%.3f\n", cpu * 1000 / n > "/dev/stdout"
                printf "%.1f\n", (wall > 0 ? cpu * 100 / wall : 0) > "/dev/stderr"
            }' >>"$work/ms-$c-$gi" 2>>"$work/core-$c-$gi"
        done
    done
    for gi in "${!games[@]}"; do
        g=${games[$gi]}
        # Draw calls per frame: the median of a --bench run's frames (after the mode has set in).
        run "$g" "$mode" "$effect" "$short" --bench
        draws=$(awk '$1 == "draws" { print $2 }' "$work/out")
        drawn=$(awk '$1 == "draws-drawn" { print $2 }' "$work/out")
        f="$work/ms-$c-$gi"
        printf "%-6s effect %-3s %-40s median %s ms/frame, %s%% of a core, %s draws/frame (%s a drawn frame)  (runs: %s)\n" \
            "$mode" "$([ "$effect" = 1 ] && echo on || echo off)" "$g" "$(median <"$f")" \
            "$(median <"$work/core-$c-$gi")" "${draws:-?}" "${drawn:-?}" "$(tr '\n' ' ' <"$f")"
    done
done
