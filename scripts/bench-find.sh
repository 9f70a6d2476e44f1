#!/usr/bin/env bash
# The search of every recipe for words (recipes --find, the recipe editor's
# Find) against reading the data file once from the page cache, on a table
# of COUNT synthetic recipes (100,000 by default; made once in
# build/bench-data/), with the command's peak resident memory: least,
# median and greatest over N runs (11 by default) for each query. Builds
# what it needs first.
# Usage: scripts/bench-find.sh [--runs N] [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
flags=()
if [ "${1:-}" = "--runs" ]; then
  flags+=("$1" "$2")
  shift 2
fi
count=${1:-100000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --target recipes find_bench peak_resident >/dev/null
build/bench/find/find_bench "${flags[@]}" "build/bench-data/find-$count" build/bin/recipes "$count"
