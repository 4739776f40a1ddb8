#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (only those missing).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev
  nlohmann-json3-dev libgtest-dev googletest libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core
  tiled clang libclang-rt-14-dev xvfb xauth
  openjdk-17-jdk-headless
  desktop-file-utils appstream dpkg-dev gettext python3 lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
