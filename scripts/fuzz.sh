#!/usr/bin/env bash
# Fuzzes one target (or all) for a number of seconds with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer:  scripts/fuzz.sh TARGET SECONDS
#   TARGET: scene, tiled, input_script, progress, sprite, recipe, replay, settings, ghost, falls,
#   dialogue, or all (each for SECONDS).
# The corpus starts from the real assets and grows in build/fuzz/corpus/TARGET; the regression
# cases of tests/fuzz/regressions/TARGET run first. A crash leaves its input in
# build/fuzz/artifacts/TARGET/: fix the fault, then add the file to the regressions.
# FUZZ_PRESET=asan uses the sanitizer build's targets instead (built there too, without
# optimisation: fewer runs a second, one build less; CI does so).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(scene tiled input_script progress sprite recipe replay settings ghost falls dialogue)
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS (targets: ${targets[*]})" >&2
  exit 2
fi
if [ "$1" = all ]; then
  run=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $1 "* ]]; then
  run=("$1")
else
  echo "scripts/fuzz.sh: unknown target \"$1\" (targets: ${targets[*]})" >&2
  exit 2
fi
seconds=$2
jobs=${FUZZ_BUILD_JOBS:-4}
preset=${FUZZ_PRESET:-fuzz}
case $preset in
fuzz | asan) ;;
*) echo "scripts/fuzz.sh: FUZZ_PRESET must be fuzz or asan, got \"$preset\"" >&2; exit 2 ;;
esac
out=build/$preset

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs" --target fuzz_all

seeds() { # the real files each target reads
  case $1 in
  scene) find assets/scenes assets/prefabs tests/fixtures -maxdepth 1 -type f -name '*.json' ;;
  # The small maps: a mutated world map (a megabyte) costs a second an input.
  tiled) find assets/maps tests/fixtures/maps -type f -name '*.tmj' -size -64k ;;
  input_script) find tests/scenarios tests/fixtures -maxdepth 1 -type f -name '*.script' ;;
  sprite) find assets/sprites -type f -name '*.sprite' ;;
  recipe) find assets/sounds assets/music -type f -name '*.json' ;;
  progress) ;;
  # Real files of a short run (tests/fuzz/seeds/), and the characters' lines.
  replay | settings | ghost | falls) find "tests/fuzz/seeds/$1" -type f ;;
  dialogue) find assets/dialogue -type f -name '*.json' ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The progress target writes and syncs a folder for every input: memory-backed when there is one.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}
status=0
for t in "${run[@]}"; do
  bin=$out/tests/fuzz/fuzz_$t
  corpus=$out/corpus/$t
  artifacts=$out/artifacts/$t/
  mkdir -p "$corpus" "$artifacts"
  while read -r f; do cp -n "$f" "$corpus/"; done < <(seeds "$t")
  # A world map in a corpus of an older run would slow every mutation of it a hundredfold.
  [ "$t" = tiled ] && find "$corpus" -type f -size +64k -delete
  if [ "$t" = progress ] && [ ! -e "$corpus/seed" ]; then
    # Two bytes for the length of the file part, a real progress file, then a few writes.
    body='{"version": 1, "ints": {"Fail": 3, "Saved": 1}, "floats": {"posX": -4.4, "posY": -5.32}}'
    { printf "\\x$(printf %02x $((${#body} % 256)))\\x$(printf %02x $((${#body} / 256)))"; printf '%s' "$body"
      printf '\x00\x04Fail\x00\x00\x00\x07\x01\x04posY\x42\x28\x00\x00'; } > "$corpus/seed"
  fi
  regressions=(tests/fuzz/regressions/$t/*)
  if [ -e "${regressions[0]}" ]; then
    echo "fuzz $t: ${#regressions[@]} regression cases"
    "$bin" -runs=1 "${regressions[@]}" >/dev/null 2>"$out/$t-regressions.log" ||
      { echo "fuzz $t: a regression case fails again ($out/$t-regressions.log)"; status=1; continue; }
  fi
  echo "fuzz $t: ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$corpus" >"$out/$t.log" 2>&1; then
    echo "fuzz $t: found a fault; input in $artifacts, log in $out/$t.log"
    tail -n 30 "$out/$t.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$out/$t.log" | sed "s/^/fuzz $t: /" || true
  fi
done
exit $status
