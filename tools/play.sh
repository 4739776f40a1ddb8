#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game; without
# any, it opens on the splash screen, as a player starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target bakeshop --parallel "$(tools/jobs.sh)"
exec build/bakeshop "$@"
