#!/usr/bin/env bash
# Builds the browser build and serves it on this machine: scripts/web.sh [PORT] (default 8080), then
# open the address it prints in a browser with WebGL 2. The first run builds the libraries
# (scripts/web-deps.sh, once) and the desktop build whose tools bake the assets.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
scripts/install-deps.sh
scripts/web-deps.sh
command -v node >/dev/null || { echo "web.sh: node is missing (apt-get install nodejs)" >&2; exit 1; }
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=${EMBERLEAP_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/emberleap-web}/emcache
fi
jobs=$(nproc)
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
exec node tests/web/serve.mjs build/web "$port"
