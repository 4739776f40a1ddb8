#!/usr/bin/env bash
# Builds the level-file and save-file fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a fixed time, starting from the fixtures.
# Usage: tools/run-fuzzers.sh [seconds per target, default 30]
# Exits non-zero when a target crashes; the input that did it is kept under out/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
build=build-fuzz-readers

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: run tools/setup.sh (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 2
fi
cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(tools/jobs.sh)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/levels" "$work/saves" out/fuzz
cp tests/fixtures/levels/*.json assets/Levels/*.json "$work/levels/"
cp tests/fixtures/saves/*.dat "$work/saves/"

status=0
run() {
  local name="$1" corpus="$2"; shift 2
  echo "== $name: ${seconds}s"
  if ! "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="out/fuzz/$name-" "$@" "$corpus" 2>"$work/$name.log"; then
    tail -n 60 "$work/$name.log" >&2
    echo "$name: crashed; the input is under out/fuzz/" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$work/$name.log" || true
  fi
}
run fuzz_level_loader "$work/levels" -dict=tests/fuzz/level.dict -max_len=65536
run fuzz_save_file "$work/saves" -max_len=4096
exit "$status"
