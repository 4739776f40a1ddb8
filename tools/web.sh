#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site/, a folder any static web server can
# serve (index.html, bakeshop.js, bakeshop.wasm, bakeshop.data).
#
#   tools/web.sh            install what is missing, build the libraries once, build the game
#   tools/web.sh serve      the same, then serve the folder on http://127.0.0.1:8018/
#   tools/web.sh test       the same, then plays it in headless Chromium (tests/web/)
#   tools/web.sh libs       only the libraries
#
# Everything comes from Debian: its emscripten compiler, and the source packages of SDL2 and its
# image, font and sound libraries, built here as static WebAssembly libraries. They are built once
# into a cache folder outside the source tree ($BAKESHOP_WEB_CACHE; by default /var/cache/bakeshop-web
# where it may be written, so every user and every fresh home on the machine shares them, else
# ~/.cache/bakeshop-web), keyed by the compiler's and the packages' versions, and reused by every
# later build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
action="${1:-build}"
jobs="$(tools/jobs.sh)"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# ---- packages ---------------------------------------------------------------------------
tools/setup.sh  # the desktop build makes the generated pictures and sounds the web build packs
web_packages=(emscripten dpkg-dev fonts-wqy-microhei python3-fonttools vorbis-tools)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten finds the acorn module it needs only here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# ---- library sources --------------------------------------------------------------------
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype)
version_of() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'; }

ensure_deb_src() {
  if [ -n "$(version_of libsdl2)" ]; then return; fi
  # Source entries for the archives the machine already uses.
  local list=/etc/apt/sources.list.d/bakeshop-deb-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$list.sources" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$list.list" >/dev/null
  else
    echo "tools/web.sh: no Debian archive entry found to add source packages from" >&2
    exit 1
  fi
  $sudo apt-get update -qq
}

machine_cache=/var/cache/bakeshop-web
if [ -z "${BAKESHOP_WEB_CACHE:-}" ] && { [ -w "$machine_cache" ] || mkdir -p "$machine_cache" 2>/dev/null; }; then
  cache_root="$machine_cache"
else
  cache_root="${BAKESHOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bakeshop-web}"
fi
ensure_deb_src
key="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
for s in "${sources[@]}"; do key+="_$s-$(version_of "$s")"; done
key=$(echo "$key" | md5sum | cut -c1-12)
cache="$cache_root/$key"
prefix="$cache/prefix"

build_libraries() {
  local src="$cache/src" work="$cache/work"
  rm -rf "$src" "$work" "$prefix"
  mkdir -p "$src" "$work" "$prefix"
  (cd "$src" && apt-get source -qq --download-only "${sources[@]}" >/dev/null &&
    for d in *.dsc; do dpkg-source -x --skip-patches "$d" >/dev/null 2>&1 || dpkg-source -x "$d" >/dev/null; done)
  dir_of() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
                -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2")
  lib() {  # lib NAME SOURCE-DIR cmake-options...
    local name=$1 dir=$2; shift 2
    echo "== building $name for the browser"
    emcmake cmake -S "$dir" -B "$work/$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
      { tail -n 40 "$work/$name.log" >&2; exit 1; }
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 && cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
      { tail -n 40 "$work/$name.log" >&2; exit 1; }
  }
  lib SDL2 "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  local sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
  lib freetype "$(dir_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  lib SDL2_ttf "$(dir_of libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFreetype_DIR="$prefix/lib/cmake/freetype" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
  lib SDL2_image "$(dir_of libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  lib SDL2_mixer "$(dir_of libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  rm -rf "$src" "$work"
  touch "$prefix/.complete"
}

# Two builds on one machine share the cache: one builds the libraries, the other waits for it.
mkdir -p "$cache"
exec 8>"$cache/.lock"
flock 8
if [ ! -f "$prefix/.complete" ]; then
  started=$(date +%s)
  build_libraries
  echo "libraries built in $(( $(date +%s) - started )) s into $prefix"
fi
flock -u 8
[ "$action" = libs ] && exit 0

# ---- the game ---------------------------------------------------------------------------
cmake --preset default >/dev/null
# The desktop build gives the pictures and sounds to pack, draws the icons, and plays the game the
# browser test compares with.
cmake --build --preset default --target assets_gen bakeshop bakeshop_iconpng --parallel "$jobs"
BAKESHOP_WEB_PREFIX="$prefix" cmake --preset web >/dev/null
cmake --build --preset web --parallel "$jobs"
# What a phone downloads: each file gzipped (the .gz copies beside them), and without compression.
total=0 plain=0
while IFS= read -r f; do
  plain=$(( plain + $(stat -c %s "$f") ))
  if [ -f "$f.gz" ]; then total=$(( total + $(stat -c %s "$f.gz") )); else total=$(( total + $(stat -c %s "$f") )); fi
done < <(find build-web/site -type f ! -name '*.gz')
echo "the browser build is in build-web/site/: $(( total / 1024 )) KiB to download gzipped, $(( plain / 1024 )) KiB without compression"

if [ "$action" = test ]; then
  # Debian's Chromium, and the browser driver from npm (it uses that Chromium, downloads none).
  missing=()
  for p in chromium nodejs npm; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || command -v "$p" >/dev/null || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
  fi
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  exec node --test tests/web/
fi

if [ "$action" = serve ]; then
  port="${BAKESHOP_WEB_PORT:-8018}"
  exec node tools/web/serve.mjs build-web/site "$port"
fi
