#!/usr/bin/env bash
# Checks that the engine's modules include each other in one direction only: a file may include its
# own module and the modules before it in the order below, never one after it. The game, the app and
# the tools sit above the whole engine; nothing in engine/ includes them. Prints every include that
# runs against the order and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first; keep in step with the code map in README.md.
order=(core platform input assets physics render audio anim ui tiled runtime)

rank() {
    local i
    for i in "${!order[@]}"; do
        if [ "${order[$i]}" = "$1" ]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

bad=0
while IFS= read -r file; do
    from=${file#engine/}
    from=${from%%/*}
    from_rank=$(rank "$from")
    if [ "$from_rank" -lt 0 ]; then
        echo "$file: module \"$from\" is not in the layer order of scripts/check-layers.sh"
        bad=1
        continue
    fi
    while IFS= read -r line; do
        number=${line%%:*}
        target=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/' <<<"$line")
        case "$target" in
        engine/*)
            to=${target#engine/}
            to=${to%%/*}
            to_rank=$(rank "$to")
            if [ "$to_rank" -lt 0 ] || [ "$to_rank" -gt "$from_rank" ]; then
                echo "$file:$number: $from includes $target (module \"$to\" lies above \"$from\")"
                bad=1
            fi
            ;;
        game/* | app/* | tools/* | tests/* | bench/*)
            echo "$file:$number: the engine includes $target"
            bad=1
            ;;
        esac
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" || true)
done < <(find engine -name '*.h' -o -name '*.cpp' | sort)

if [ "$bad" -ne 0 ]; then
    echo "check-layers: includes run against the layer order (${order[*]})"
    exit 1
fi
echo "check-layers: every engine include follows the layer order (${order[*]})"
