#!/usr/bin/env bash
# Builds the Android wrapper (android/app/jni/CMakeLists.txt, the native part of the package) for this
# machine with clang, as far as a machine without the SDK and NDK can check it: the same wrapper, the
# same library sources (Debian's source packages of SDL2, SDL2_ttf with Debian's FreeType where its
# vendored copy goes, Box2D, OpenAL Soft), libmain.so at the end. The sources are unpacked into the
# cache folder that scripts/web-deps.sh uses; the build goes to build/android-check.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${EMBERLEAP_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/emberleap-web}
src=$cache/src
build=build/android-check
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
scripts/debian-sources.sh
need=()
for p in dpkg-dev clang cmake ninja-build nlohmann-json3-dev libglm-dev libstb-dev libgles-dev zlib1g-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "android-check: installing ${need[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

mkdir -p "$src"
fetch() {
  local pkg=$1 dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$2*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 && dpkg-source -x --no-check "$pkg"_*.dsc >/dev/null) ||
      { echo "android-check: apt-get source $pkg failed" >&2; exit 1; }
    dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$2*" | head -n1)
  fi
  echo "$dir"
}
sdl=$(fetch libsdl2 libsdl2-2.26.5)
ttf=$(fetch libsdl2-ttf libsdl2-ttf-2.20.1)
freetype=$(fetch freetype freetype-2.12.1)
box2d=$(fetch box2d box2d-2.4.1)
openal=$(fetch openal-soft openal-soft-1.19.1)
# Debian's SDL2_ttf comes without its vendored FreeType; Debian's FreeType source goes there.
if [ ! -f "$ttf/external/freetype/CMakeLists.txt" ]; then
  mkdir -p "$ttf/external"
  rm -rf "$ttf/external/freetype"
  cp -r "$freetype" "$ttf/external/freetype"
fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
mkdir -p build
cmake -S android/app/jni -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSDL2_SOURCE_DIR="$sdl" -DSDL2_TTF_SOURCE_DIR="$ttf" -DBOX2D_SOURCE_DIR="$box2d" -DOPENAL_SOURCE_DIR="$openal" \
  -DNLOHMANN_JSON_INCLUDE_DIR=/usr/include -DGLM_INCLUDE_DIR=/usr/include -DSTB_INCLUDE_DIR=/usr/include/stb \
  -DEMBERLEAP_WERROR="${EMBERLEAP_WERROR:-OFF}" >"$build.log" 2>&1 ||
  { tail -n 30 "$build.log" >&2; echo "android-check: the wrapper does not configure (see $build.log)" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target main >>"$build.log" 2>&1 ||
  { grep -E "error|Error" "$build.log" | head -n 20 >&2; echo "android-check: the wrapper does not build (see $build.log)" >&2; exit 1; }
echo "android-check: $build/emberleap/app/android/libmain.so built from the Android wrapper"
