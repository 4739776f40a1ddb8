#!/usr/bin/env bash
# Prints how many jobs a script may run at once. `tools/jobs.sh` for builds, `tools/jobs.sh tests`
# for test runs. In order: $BAKESHOP_JOBS; then CMake's and CTest's own settings
# ($CMAKE_BUILD_PARALLEL_LEVEL, $CTEST_PARALLEL_LEVEL); else the cores this process may use (its
# CPU affinity, as `taskset` or a container's cpuset sets it), lowered to a container's CPU quota.
set -euo pipefail
own="${CMAKE_BUILD_PARALLEL_LEVEL:-}"
[ "${1:-}" = tests ] && own="${CTEST_PARALLEL_LEVEL:-}"
for given in "${BAKESHOP_JOBS:-}" "$own"; do
  if [ -n "$given" ]; then
    echo "$given"
    exit 0
  fi
done
jobs=$(nproc)
if [ -r /sys/fs/cgroup/cpu.max ]; then
  read -r quota period </sys/fs/cgroup/cpu.max || true
  if [ "${quota:-max}" != max ] && [ "${period:-0}" -gt 0 ]; then
    allowed=$(( (quota + period - 1) / period ))
    [ "$allowed" -lt "$jobs" ] && jobs=$allowed
  fi
fi
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
