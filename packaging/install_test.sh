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
bin="$prefix/bin/bakeshop"
share="$prefix/share"
for f in "$bin" "$share/bakeshop/Levels/999.json" "$share/bakeshop/Sprites/Cookies/red.svg" \
         "$share/bakeshop/Sounds/swap.wav" "$share/applications/org.bakeshop.Bakeshop.desktop" \
         "$share/metainfo/org.bakeshop.Bakeshop.metainfo.xml" \
         "$share/icons/hicolor/scalable/apps/org.bakeshop.Bakeshop.svg" \
         "$share/icons/hicolor/48x48/apps/org.bakeshop.Bakeshop.png" \
         "$share/icons/hicolor/256x256/apps/org.bakeshop.Bakeshop.png"; do
  [ -e "$f" ] || { echo "not installed: ${f#$prefix/}"; exit 1; }
done

"$bin" --version | grep -Eq '^bakeshop [0-9]+\.[0-9]+\.[0-9]+$' || { echo "--version prints no version"; exit 1; }

data="$prefix/data"
out="$("$bin" --headless --data-dir "$data" --level 999 --autoplay greedy --seed 3)"
echo "$out" | grep -q '"result"' || { echo "the installed program did not play level 999: $out"; exit 1; }

# The installed copy reads its own data: without its level file it cannot play, although the
# source tree still has one.
rm "$share/bakeshop/Levels/999.json"
if "$bin" --headless --data-dir "$data" --level 999 --autoplay greedy --seed 3 >/dev/null 2>&1; then
  echo "the installed program read level 999 from outside its prefix"; exit 1
fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/org.bakeshop.Bakeshop.desktop"
else
  echo "desktop-file-validate not found: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share/metainfo/org.bakeshop.Bakeshop.metainfo.xml" >/dev/null \
    || appstreamcli validate --no-net "$share/metainfo/org.bakeshop.Bakeshop.metainfo.xml"
else
  echo "appstreamcli not found: metadata not validated"
fi
echo "install ok"
