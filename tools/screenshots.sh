#!/usr/bin/env bash
# Retakes the screenshots under docs/screenshots/ with the current build (tools/play.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bakeshop
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"

shot() {
  local name=$1; shift
  "$bin" --headless --size 540x960 --data-dir "$data" --seed 7 "$@" --screenshot "$out/$name.png" 2>/dev/null
  echo "$out/$name.png"
}

shot demo       --scene Demo --seconds 2
shot board      --level 999 --seconds 4
shot all-pieces --level-file tests/fixtures/levels/all_items.json --seconds 4
shot obstacles  --level-file tests/fixtures/levels/obstacles_array_form.json --seconds 4
shot cascade    --level 999 --scene PlayDebug --seconds 2.35
