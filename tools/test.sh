#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(tools/jobs.sh)"
ctest --preset default --parallel "$(tools/jobs.sh tests)"
