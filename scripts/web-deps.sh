#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_ttf, FreeType, zlib, Box2D) with Debian's
# emscripten from Debian's source packages, into a cache folder outside the checkout:
# ${EMBERLEAP_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/emberleap-web}/prefix. A finished prefix is
# reused as it is (delete the folder to rebuild). Emscripten's own port downloads are not used.
# The header-only libraries (json, glm, stb) are copied there from the desktop's Debian packages, so
# the browser build never looks into the desktop's /usr/include.
# Also installs what it needs (emscripten, dpkg-dev, the header packages) and enables deb-src.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${EMBERLEAP_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/emberleap-web}
prefix=$cache/prefix
if [ -f "$prefix/.complete" ]; then
  echo "web-deps: $prefix is ready"
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
scripts/debian-sources.sh
need=()
for p in emscripten dpkg-dev cmake ninja-build nlohmann-json3-dev libglm-dev libstb-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "web-deps: installing ${need[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

src=$cache/src
mkdir -p "$src" "$prefix/include"
# Emscripten keeps its compiled system libraries in a cache; Debian's, under /usr/share, is only
# writable for root (scripts/web.sh uses the same copy).
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$cache/emcache
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

# Unpacks one Debian source package (once); prints its folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$2*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 && dpkg-source -x --no-check "$pkg"_*.dsc >/dev/null) ||
      { echo "web-deps: apt-get source $pkg failed" >&2; exit 1; }
    dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$2*" | head -n1)
  fi
  echo "$dir"
}

# Configures, builds and installs one CMake project for the browser.
build() {
  local name=$1 dir=$2
  shift 2
  echo "web-deps: building $name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1 &&
    cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 ||
    { echo "web-deps: $name failed, see $cache/build-$name.log" >&2; tail -n 20 "$cache/build-$name.log" >&2; exit 1; }
}

zlib=$(fetch zlib zlib-1.2.13)
freetype=$(fetch freetype freetype-2.12.1)
sdl=$(fetch libsdl2 libsdl2-2.26.5)
ttf=$(fetch libsdl2-ttf libsdl2-ttf-2.20.1)
box2d=$(fetch box2d box2d-2.4.1)

# Debian's zlib source has no Windows resources, which its CMake file always wants: its own
# configure script builds the static library.
if [ ! -f "$prefix/lib/libz.a" ]; then
  echo "web-deps: building zlib"
  (cd "$zlib" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
    emmake make install) >"$cache/build-zlib.log" 2>&1 ||
    { echo "web-deps: zlib failed, see $cache/build-zlib.log" >&2; tail -n 20 "$cache/build-zlib.log" >&2; exit 1; }
fi
build freetype "$freetype" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
build sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build sdl2_ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_FREETYPE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build box2d "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# The header-only libraries, as the desktop build has them.
cp -r /usr/include/nlohmann /usr/include/glm "$prefix/include/"
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/*.h "$prefix/include/stb/"
touch "$prefix/.complete"
echo "web-deps: $prefix is ready"
