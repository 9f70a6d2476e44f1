#!/usr/bin/env bash
# Starts the menu program pantrix in the demo data directory, as
# scripts/demo.sh does once everything is set up and built:
#   - the directory (demo/ at the repository root, ignored by git, unless
#     DEMO_DIR is given) is made when missing;
#   - a sample grocery list is put in only when the directory has none, so
#     the user's own lists stay from one run to the next (each program puts
#     in its shipped help pair, from build/share/pantrix, the same way);
#   - the demo recipes (data/demo/recipes.mmf, MealMaster text) are
#     imported with `recipes --import` into a new RECIPES.DBF and its six
#     indexes only when the directory has no RECIPES.DBF, so the user's own
#     table stays; the import shows its report of the recipe that does not
#     fit the table and asks whether to cut it to fit or skip it (without
#     the recipe editor built, xbtool loads data/demo/recipes.tsv instead);
#   - VORNEX names the directory of the suite's programs (build/bin), which
#     also goes first on PATH.
# SUITE_BUILD names another build directory. Usage: scripts/start-demo.sh [DEMO_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SUITE_BUILD:-$root/build}
demo=${1:-$root/demo}
bin=$build/bin
if [ ! -x "$bin/pantrix" ]; then
  echo "start-demo.sh: $bin/pantrix is not built; run scripts/setup.sh first" >&2
  exit 1
fi

mkdir -p "$demo"
demo=$(cd "$demo" && pwd)

# Files are found whatever the case of their names, as the programs find them.
has_file() { [ -n "$(find "$demo" -maxdepth 1 -iname "$1" -print -quit)" ]; }

if ! has_file RECIPES.DBF; then
  if [ -x "$bin/recipes" ]; then
    echo "The demo recipes go into a new recipe table in $demo:"
    if ! (cd "$demo" && "$bin/recipes" --import "$root/data/demo/recipes.mmf"); then
      echo "start-demo.sh: the demo recipes were not imported" >&2
    fi
  else
    "$build/bin/xbtool" load "$root/data/demo/recipes.schema" "$root/data/demo/recipes.tsv" "$demo/RECIPES.DBF"
  fi
fi

if ! has_file grocery.lst; then
  dashes=$(printf -- '-%.0s' $(seq 66))
  printf '\t*> \t\t\t Today'"'"'s Grocery List \r\n\t*%s\r\n\r\n' "$dashes" >"$demo/grocery.lst"
  n=0
  for item in "2 cups flour" "1 cup sugar" "4 eggs" "250 g butter" "1 lemon, the zest" \
              "Note: ask for fresh yeast"; do
    n=$((n + 1))
    printf '\t%3d:  %s\r\n' "$n" "$item" >>"$demo/grocery.lst"
  done
  printf '\r\n\t*%s\r\n\t*> Filename: grocery.lst               Created:  %s  %s\r\n\r\n\r\n' \
    "$dashes" "$(date +%H:%M:%S)" "$(date +%m/%d/)$(( $(date +%Y) - 1900 ))" >>"$demo/grocery.lst"
fi

export VORNEX=$bin
export PATH=$bin:$PATH
cd "$demo"
exec "$bin/pantrix"
