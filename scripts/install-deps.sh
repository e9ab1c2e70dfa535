#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need; only those missing.
# Idempotent and quiet when everything is there. Uses sudo when not root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git python3
  libsdl2-dev libsdl2-ttf-dev libbox2d-dev libopenal-dev libstb-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-unifont fonttools
  libgl1-mesa-dri libegl1 libgles2 libegl-dev libgles-dev xvfb
  tiled clang-format sox vorbis-tools
  clang libclang-rt-14-dev lld
  zlib1g-dev desktop-file-utils appstream time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
