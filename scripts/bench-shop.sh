#!/usr/bin/env bash
# The grocery-list program's start on a large recipe table: the time from
# exec to the first full paint of its screen on a pseudo-terminal, and the
# bytes it has read by then, on the demo table and on a table of COUNT
# synthetic recipes (100,000 by default; the table is made once with xbtool
# and kept in build/bench-data/). Prints min, median and max over N runs (21
# by default). Builds what it needs first.
# Usage: scripts/bench-shop.sh [--runs N] [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=21
if [ "${1:-}" = "--runs" ]; then
  runs=$2
  shift 2
fi
count=${1:-100000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --target shop shop_help xbtool recipe_rows >/dev/null

# A directory with the help pair and a table loaded from `rows`, made once.
make_table() {
  local dir=$1 rows=$2
  if [ ! -f "$dir/RECIPES.DBF" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    build/bin/xbtool load data/demo/recipes.schema "$rows" "$dir/RECIPES.DBF"
  fi
  cp build/share/pantrix/shop.hlp build/share/pantrix/shop.ndx "$dir/"
}

data=build/bench-data
mkdir -p "$data"
make_table "$data/shop-demo" data/demo/recipes.tsv
large=$data/shop-$count
if [ ! -f "$large/RECIPES.DBF" ]; then
  echo "making a table of $count recipes in $large ..."
  build/bench/shop/recipe_rows "$count" >"$data/rows-$count.tsv"
  make_table "$large" "$data/rows-$count.tsv"
  rm -f "$data/rows-$count.tsv"
fi
make_table "$large" /dev/null

/usr/bin/python3 bench/shop_start.py build/bin/shop "$data/shop-demo" --runs "$runs" --label "demo, 35 recipes"
/usr/bin/python3 bench/shop_start.py build/bin/shop "$large" --runs "$runs" --label "$count recipes"
