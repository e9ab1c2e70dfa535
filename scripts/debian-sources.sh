#!/usr/bin/env bash
# Lets apt fetch Debian's source packages (deb-src beside each deb line of the Debian sources), which
# the browser and Android stand-in builds are made from. Idempotent; updates apt's lists once when it
# changed something. Uses sudo when not root.
set -euo pipefail
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
changed=0
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  grep -q 'debian' "$f" || continue
  if grep -qE '^Types: *deb *$' "$f"; then
    "${sudo_cmd[@]}" sed -i -E 's/^Types: *deb *$/Types: deb deb-src/' "$f"
    changed=1
  fi
done
if [ -f /etc/apt/sources.list ] && grep -qE '^deb .*debian' /etc/apt/sources.list &&
  ! grep -qE '^deb-src ' /etc/apt/sources.list; then
  grep -E '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
    "${sudo_cmd[@]}" tee -a /etc/apt/sources.list >/dev/null
  changed=1
fi
if [ "$changed" = 1 ] || ! apt-cache showsrc zlib >/dev/null 2>&1 || [ -z "$(apt-cache showsrc zlib 2>/dev/null)" ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
