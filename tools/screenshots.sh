#!/usr/bin/env bash
# Retakes the screenshots under docs/screenshots/ with the current build (tools/play.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bakeshop
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
# The Chinese interface whatever this machine's locale; the English shots ask for theirs.
export LANGUAGE=zh_CN

shot() {
  local name=$1; shift
  "$bin" --headless --size 540x960 --data-dir "$data" --seed 7 "$@" --screenshot "$out/$name.png" 2>/dev/null || true  # a bot cut short by --seconds exits non-zero
  echo "$out/$name.png"
}
# A shot from a first run: a data folder of its own, so no earlier shot (a spin, a coin) shows in it.
freshshot() {
  local name=$1; shift
  local dir
  dir=$(mktemp -d)
  "$bin" --headless --size 540x960 --data-dir "$dir" --seed 7 "$@" --screenshot "$out/$name.png" 2>/dev/null || true
  rm -rf "$dir"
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
shot win-stars  --level 999 --autoplay greedy --seconds 44.62 >/dev/null
shot lose-dialog --level-file tests/fixtures/levels/obstacles_array_form.json --autoplay random --seed 1 --no-ads >/dev/null  # the interstitial would cover it
shot tutorial-swap    --level 2 --level-file tests/fixtures/levels/tutorial/first_swap.json --seconds 3
shot tutorial-booster --level 7 --level-file tests/fixtures/levels/tutorial/first_swap.json --seconds 3

# The map and its dialogs, over the small fixture levels, for a player with some progress.
maplevels=tests/fixtures/levels/map/Levels
progress=$(mktemp -d)
trap 'rm -rf "$data" "$progress"' EXIT
python3 - "$progress/cookie.dat" <<'PY'
import sys
text = ('{"player_coin":480,"opened_level":25,"single_breaker":0,"row_breaker":0,"column_breaker":0,'
        '"rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":2,"begin_rainbow":0,"begin_bomb_breaker":1,'
        '"level_statistics":[{"level_number":1,"level_score":3200,"level_star":3},'
        '{"level_number":2,"level_score":2100,"level_star":2},{"level_number":3,"level_score":1100,"level_star":1}]}').encode()
n, size = len(text), b""
while True:
    b = n & 0x7F; n >>= 7
    size += bytes([b | (0x80 if n else 0)])
    if not n: break
open(sys.argv[1], "wb").write(bytes([0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0]) + size + text + b"\x0b")
PY
mapshot() {
  local name=$1 dir=$2; shift 2
  "$bin" --headless --size 540x960 --data-dir "$dir" --seed 7 --levels "$maplevels" --clock 2026-12-24T09:00:00 "$@" \
    --screenshot "$out/$name.png" 2>/dev/null || true
  echo "$out/$name.png"
}
fresh=$(mktemp -d)
mapshot splash "$fresh" --seconds 2
mapshot map-start "$fresh" --scene Map --seconds 2
mapshot map-tutorial "$fresh" --open-level 10 --seconds 2.5
rm -rf "$fresh"
mapshot map-scrolled "$progress" --scene Map --seconds 2
mapshot level-start-dialog "$progress" --open-level 25 --seconds 2
# The reward and shop dialogs, walked through by the DialogPreview scene (a first run: the card
# pick and the free spin are ready).
freshshot daily-cards   --scene DialogPreview --seconds 1.2
freshshot daily-flip    --scene DialogPreview --seconds 2.0
freshshot daily-picked  --scene DialogPreview --seconds 3.2
freshshot spin-ready    --scene DialogPreview --seconds 5.0
freshshot spin-turning  --scene DialogPreview --seconds 6.5
freshshot spin-prize    --scene DialogPreview --seconds 9.4
freshshot shop-map      --scene DialogPreview --seconds 11.4
freshshot packages      --scene DialogPreview --seconds 13.2
freshshot shop-play     --scene DialogPreview --seconds 15.0
shot play-banner     --level 999 --seconds 4
freshshot ad-video        --scene AdsPreview --seconds 2
freshshot ad-video-reward --scene AdsPreview --seconds 6.3
freshshot ad-interstitial --scene AdsPreview --seconds 9.5
freshshot exit-dialog     --scene AdsPreview --seconds 13.5

# The English interface: a few of the shots above again, each from a first run (maps from the
# fixture levels as above).
fresh=$(mktemp -d)
LANGUAGE=en mapshot map-en "$fresh" --scene Map --seconds 2
rm -rf "$fresh"
LANGUAGE=en mapshot level-start-dialog-en "$progress" --open-level 25 --seconds 2
LANGUAGE=en freshshot spin-prize-en --scene DialogPreview --seconds 9.4
LANGUAGE=en freshshot win-dialog-en --level 999 --autoplay greedy >/dev/null
LANGUAGE=en freshshot lose-dialog-en --level-file tests/fixtures/levels/obstacles_array_form.json --autoplay random --seed 1 --no-ads >/dev/null
