#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
# Until the main menu exists, the game opens in the world (build index 1).
if [ $# -eq 0 ] && [ ! -f assets/scenes/menu.json ]; then
  set -- --scene 1
fi
exec build/release/emberleap "$@"
