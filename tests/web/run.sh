#!/usr/bin/env bash
# Runs the browser test (game.test.mjs) against build/web in Debian's chromium; installs the pinned
# puppeteer-core (package-lock.json) when it is missing. Screenshots: build/web/web-test/.
set -euo pipefail
cd "$(dirname "$0")"
command -v node >/dev/null && command -v npm >/dev/null || { echo "tests/web: node and npm are needed" >&2; exit 1; }
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || { echo "tests/web: no chromium (apt-get install chromium)" >&2; exit 1; }
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  # Puppeteer's own browser download is off: the test drives Debian's chromium.
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
exec node --test game.test.mjs
