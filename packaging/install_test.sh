#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the result as a packager would: the
# installed program plays a level from its own data (not the source tree), and the desktop entry
# and AppStream metadata validate.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/bakeshop-install-XXXXXX")"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
bin="$prefix/games/bakeshop"
share="$prefix/share"
for f in "$bin" "$share/man/man6/bakeshop.6.gz" "$share/doc/bakeshop/copyright" "$share/doc/bakeshop/changelog.gz" "$share/bakeshop/Levels/999.json" "$share/bakeshop/Sprites/Cookies/red.svg" \
         "$share/bakeshop/Sounds/swap.wav" "$share/applications/org.bakeshop.bakeshop.desktop" \
         "$share/metainfo/org.bakeshop.bakeshop.metainfo.xml" \
         "$share/icons/hicolor/scalable/apps/org.bakeshop.bakeshop.svg" \
         "$share/icons/hicolor/48x48/apps/org.bakeshop.bakeshop.png" \
         "$share/icons/hicolor/256x256/apps/org.bakeshop.bakeshop.png"; do
  [ -e "$f" ] || { echo "not installed: ${f#$prefix/}"; exit 1; }
done

"$bin" --version | grep -Eq '^bakeshop [0-9]+\.[0-9]+\.[0-9]+$' || { echo "--version prints no version"; exit 1; }

data="$prefix/data"
out="$("$bin" --headless --data-dir "$data" --level 999 --autoplay greedy --seed 3)"
echo "$out" | grep -q '"result"' || { echo "the installed program did not play level 999: $out"; exit 1; }

# The installed copy reads its own data: without its level file it cannot play, although the
# source tree still has one.
mv "$share/bakeshop/Levels/999.json" "$prefix/999.json"
if "$bin" --headless --data-dir "$data" --level 999 --autoplay greedy --seed 3 >/dev/null 2>&1; then
  echo "the installed program read level 999 from outside its prefix"; exit 1
fi

# Started by name, as from a menu or a shell, without /proc (a chroot, a small container): it finds
# itself on the PATH. With its data gone it says where it looked.
if unshare --mount --fork true 2>/dev/null; then
  noproc() { unshare --mount --fork sh -c 'mount -t tmpfs none /proc && exec "$@"' sh "$@"; }
  out="$(PATH="$prefix/games:$PATH" noproc bakeshop --headless --data-dir "$data" --level 999 --autoplay greedy --seed 3 2>&1)" || true
  mv "$prefix/999.json" "$share/bakeshop/Levels/999.json"
  out="$(PATH="$prefix/games:$PATH" noproc bakeshop --headless --data-dir "$data" --level 999 --autoplay greedy --seed 3 2>&1)" || true
  echo "$out" | grep -q '"result"' || { echo "started by name without /proc, the program did not play: $out"; exit 1; }
  mv "$share/bakeshop" "$share/bakeshop.away"
  out="$(PATH="$prefix/games:$PATH" noproc bakeshop --headless --data-dir "$data" --seconds 1 2>&1)" && { echo "played without its data"; exit 1; }
  echo "$out" | grep -q "looked in $share/bakeshop" || { echo "no word of where the data was looked for: $out"; exit 1; }
  mv "$share/bakeshop.away" "$share/bakeshop"
else
  echo "unshare not permitted here: the start without /proc is not tried"
fi

# The manual page describes every option the program lists.
man6="$(gzip -dc "$share/man/man6/bakeshop.6.gz")"
for option in $("$bin" --help | grep -oE '^ +--[a-z-]+' | tr -d ' '); do
  escaped="$(echo "$option" | sed 's/-/\\\\-/g')"
  grep -q -- "$escaped" <<<"$man6" || { echo "bakeshop --help lists $option, which packaging/bakeshop.6 does not describe"; exit 1; }
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/org.bakeshop.bakeshop.desktop"
else
  echo "desktop-file-validate not found: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share/metainfo/org.bakeshop.bakeshop.metainfo.xml" >/dev/null \
    || appstreamcli validate --no-net "$share/metainfo/org.bakeshop.bakeshop.metainfo.xml"
else
  echo "appstreamcli not found: metadata not validated"
fi
echo "install ok"
