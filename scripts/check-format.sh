#!/usr/bin/env bash
# Checks that every C++ source of ours is formatted as .clang-format says (clang-format --dry-run
# -Werror, which also holds lines within the configured width). Prints each file that deviates and
# fails when there is one. `--list` prints only the names of those files.
set -euo pipefail
cd "$(dirname "$0")/.."

list_only=0
[ "${1:-}" = "--list" ] && list_only=1

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | grep -E '^(engine|game|app|tools|tests|bench)/')
bad=()
for f in "${files[@]}"; do
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
        bad+=("$f")
    fi
done

if [ ${#bad[@]} -eq 0 ]; then
    echo "check-format: ${#files[@]} files, all formatted"
    exit 0
fi
if [ "$list_only" -eq 1 ]; then
    printf '%s\n' "${bad[@]}"
else
    for f in "${bad[@]}"; do
        clang-format --dry-run -Werror "$f" 2>&1 | head -n 3
    done
    echo "check-format: ${#bad[@]} of ${#files[@]} files deviate from .clang-format (clang-format -i FILE fixes one)"
fi
exit 1
