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
  "$bin" --headless --size 540x960 --data-dir "$data" --seed 7 "$@" --screenshot "$out/$name.png" 2>/dev/null || true  # a bot cut short by --seconds exits non-zero
  echo "$out/$name.png"
}

shot demo       --scene Demo --seconds 2
shot board      --level 999 --seconds 4
shot all-pieces --level-file tests/fixtures/levels/all_items.json --seconds 4
shot obstacles  --level-file tests/fixtures/levels/obstacles_array_form.json --seconds 4
shot cascade    --level 999 --scene PlayDebug --seconds 2.35
shot target-dialog --level 999 --seconds 1
shot mid-game   --level 999 --autoplay greedy --seconds 9.3 >/dev/null
shot win-dialog --level 999 --autoplay greedy >/dev/null
shot lose-dialog --level-file tests/fixtures/levels/obstacles_array_form.json --autoplay random --seed 1 >/dev/null
shot tutorial-swap    --level 2 --level-file tests/fixtures/levels/tutorial/first_swap.json --seconds 3
shot tutorial-booster --level 7 --level-file tests/fixtures/levels/tutorial/first_swap.json --seconds 3
shot play-banner     --level 999 --seconds 4
shot ad-video        --scene AdsPreview --seconds 2
shot ad-video-reward --scene AdsPreview --seconds 6.3
shot ad-interstitial --scene AdsPreview --seconds 9.5
shot exit-dialog     --scene AdsPreview --seconds 13.5
