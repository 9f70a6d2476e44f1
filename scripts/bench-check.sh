#!/usr/bin/env bash
# xbtool check of a table of COUNT synthetic recipes (1,000,000 by default,
# with the six indexes of the recipe table; made once with xbtool load and
# kept in build/bench-data/) with and without a memory limit of 160 MiB, N
# runs of each (5 by default): least, median and greatest seconds and peak
# memory, the ratio to the unlimited check, and whether every run found the
# same (bench/check_memory.py says how the limit was set). Builds what it
# needs first.
# Usage: scripts/bench-check.sh [--runs N] [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=5
if [ "${1:-}" = "--runs" ]; then
  runs=$2
  shift 2
fi
count=${1:-1000000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --target xbtool recipe_rows >/dev/null

table=build/bench-data/check-$count
if [ ! -f "$table/RECIPES6.NTX" ]; then
  echo "making a table of $count recipes in $table ..."
  rm -rf "$table" && mkdir -p "$table"
  build/bench/shop/recipe_rows "$count" >"$table/rows.tsv"
  build/bin/xbtool load data/demo/recipes.schema "$table/rows.tsv" "$table/RECIPES.DBF"
  rm -f "$table/rows.tsv"
fi
/usr/bin/python3 bench/check_memory.py build/bin/xbtool "$table" --runs "$runs"
