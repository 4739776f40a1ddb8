#!/usr/bin/env bash
# Retakes docs/screenshots/shapes/: the main screens at three phone and tablet shapes (9:16, 20:9,
# 3:4), drawn at half size to keep the pictures small. Run after building (tools/play.sh builds).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bakeshop
out=docs/screenshots/shapes
mkdir -p "$out"
export LANGUAGE=zh_CN

# shot NAME WxH ARGS...: a first run of its own, so no earlier shot shows in it.
shot() {
  local name=$1 size=$2; shift 2
  local dir
  dir=$(mktemp -d)
  "$bin" --headless --size "$size" --data-dir "$dir" --seed 7 "$@" --screenshot "$out/$name-$size.png" 2>/dev/null || true
  rm -rf "$dir"
  echo "$out/$name-$size.png"
}

for size in 360x640 540x1200 384x512; do
  shot map          "$size" --scene Map --seconds 2
  shot start-dialog "$size" --open-level 95 --seconds 3
  shot play         "$size" --level 89 --seconds 4
  shot lesson       "$size" --level 13 --seconds 4
  shot swap-lesson  "$size" --level 3 --seconds 4
done
