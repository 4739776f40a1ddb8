#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game; without
# any, the test level opens (the splash and map scenes are still to come).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target bakeshop
if [ $# -eq 0 ]; then set -- --level 999; fi
exec build/bakeshop "$@"
