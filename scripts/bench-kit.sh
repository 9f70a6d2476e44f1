#!/usr/bin/env bash
# Builds and runs the database kit benchmark against SQLite at 100,000 and
# 1,000,000 synthetic recipes (or the counts given), 5 runs by default: each
# figure's least, median and greatest value per engine and of the ratio
# kit/SQLite within a run, against its goal, and each engine's own peak
# memory; the rows both return are compared by content. The kit opens its
# files shared, as the suite does; --exclusive has both engines keep their
# files to themselves. --queries N sets the number of exact and of prefix
# lookups (20,000).
# Usage: scripts/bench-kit.sh [--exclusive] [--runs N] [--queries N] [COUNT ...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --parallel 8 --target kit_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kit-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
flags=()
while [ $# -gt 0 ]; do
  case "$1" in
    --exclusive) flags+=("$1"); shift ;;
    --runs|--queries) flags+=("$1" "$2"); shift 2 ;;
    *) break ;;
  esac
done
build/bench/kit/kit_bench "${flags[@]}" "$work" "$@"
