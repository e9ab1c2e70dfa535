#!/usr/bin/env bash
# Sets up, builds and runs every test; `--sanitize` runs the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer as well. EMBERLEAP_WERROR=ON (as CI sets it) makes warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset release -DEMBERLEAP_WERROR="${EMBERLEAP_WERROR:-OFF}" >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
# The browser build, once configured (cmake --preset web, see README), and its test in chromium.
if [ -f build/web/CMakeCache.txt ]; then
  cmake --build --preset web -j "$jobs"
  tests/web/run.sh
fi
if [ "${1:-}" = "--sanitize" ]; then
  cmake --preset asan -DEMBERLEAP_WERROR="${EMBERLEAP_WERROR:-OFF}" >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
fi
