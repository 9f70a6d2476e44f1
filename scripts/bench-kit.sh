#!/usr/bin/env bash
# Builds and runs the database kit benchmark against SQLite at 10,000 and
# 100,000 synthetic recipes (or the counts given), printing each figure, the
# ratio kit/SQLite with its goal, and each engine's peak memory. The kit
# opens its files shared, as the suite does; --exclusive opens them for the
# benchmark alone; --runs N prints the median of N runs of each engine with its range.
# Usage: scripts/bench-kit.sh [--exclusive] [--runs N] [COUNT ...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --target kit_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kit-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
flags=()
while [ $# -gt 0 ]; do
  case "$1" in
    --exclusive) flags+=("$1"); shift ;;
    --runs) flags+=("$1" "$2"); shift 2 ;;
    *) break ;;
  esac
done
build/bench/kit/kit_bench "${flags[@]}" "$work" "$@"
