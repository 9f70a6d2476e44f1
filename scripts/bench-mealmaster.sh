#!/usr/bin/env bash
# The MealMaster import against `xbtool load` of the same records: COUNT
# synthetic recipes (100,000 by default) made once in build/bench-data/ as
# a MealMaster archive and as rows of data/demo/recipes.schema; each run
# makes an empty folder and either loads the rows with xbtool (a table with
# its six indexes) or imports the archive with `recipes --import --cut`
# into a new table there, the two in turns. Prints the least, median and
# greatest wall-clock seconds, processor seconds (user and system, of
# every thread: the import reads on a thread of its own) and peak memory
# (maximum resident set) of each over N runs (5 by default), the ratio of
# the medians of the wall-clock seconds against its goal of 3, and whether
# the two tables hold the same records (their dumps compared). Then the
# peak memory of importing two odd files of about 100 MB, made once too:
# one recipe whose directions are one line without a line end, and one
# whose ingredient goes on in continuation lines to the end of the file.
# Builds what it needs first.
# Usage: scripts/bench-mealmaster.sh [--runs N] [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=5
if [ "${1:-}" = "--runs" ]; then
  runs=$2
  shift 2
fi
count=${1:-100000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --target recipes xbtool mealmaster_archive >/dev/null

data=build/bench-data
mkdir -p "$data"
archive=$data/archive-$count.mmf
rows=$data/archive-$count.tsv
if [ ! -f "$archive" ] || [ ! -f "$rows" ]; then
  echo "making an archive of $count recipes in $archive ..."
  build/bench/mealmaster/mealmaster_archive "$count" "$archive" "$rows"
fi
echo "archive: $(du -m "$archive" | cut -f1) MB, $count recipes"
root=$(pwd)
work=$data/import-run
results=$data/import-times.txt
: >"$results"
for ((run = 1; run <= runs; run++)); do
  for side in load import; do
    rm -rf "$work" && mkdir -p "$work"
    if [ "$side" = load ]; then
      /usr/bin/time -f "load %e %M %U %S" -a -o "$results" \
        build/bin/xbtool load data/demo/recipes.schema "$rows" "$work/RECIPES.DBF" >/dev/null 2>&1
    else
      (cd "$work" && /usr/bin/time -f "import %e %M %U %S" -a -o "$root/$results" \
        "$root/build/bin/recipes" --import --cut "$root/$archive" >/dev/null)
    fi
    if [ "$run" -eq 1 ]; then
      build/bin/xbtool dump "$work/RECIPES.DBF" | tail -n +2 >"$data/dump-$side.txt"
    fi
  done
done
/usr/bin/python3 - "$results" "$count" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
def figures(side):
    seconds = sorted(float(r[1]) for r in rows if r[0] == side)
    memory = sorted(int(r[2]) / 1024 for r in rows if r[0] == side)
    processor = sorted(float(r[3]) + float(r[4]) for r in rows if r[0] == side)
    return seconds, memory, processor
for side, label in (("load", "xbtool load"), ("import", "recipes --import")):
    s, m, p = figures(side)
    print(f"{label:18} seconds min {s[0]:.2f} median {statistics.median(s):.2f} max {s[-1]:.2f}"
          f"   processor s min {p[0]:.2f} median {statistics.median(p):.2f} max {p[-1]:.2f}"
          f"   peak MiB min {m[0]:.1f} median {statistics.median(m):.1f} max {m[-1]:.1f}")
ratio = statistics.median(figures("import")[0]) / statistics.median(figures("load")[0])
print(f"import / load: {ratio:.2f} (goal: at most 3); import peak memory goal: under 64 MiB")
PY
same=yes
if cmp -s "$data/dump-load.txt" "$data/dump-import.txt"; then
  echo "the two tables hold the same records ($(wc -l <"$data/dump-load.txt") lines of dump)"
else
  echo "the two tables differ: compare $data/dump-load.txt and $data/dump-import.txt"
  same=no
fi

odd_line=$data/odd-one-line.mmf
odd_continued=$data/odd-continued.mmf
if [ ! -f "$odd_line" ] || [ ! -f "$odd_continued" ]; then
  /usr/bin/python3 - "$odd_line" "$odd_continued" <<'PY'
import sys
header = b"MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Odd\r\n\r\n      1 c  Flour\r\n"
with open(sys.argv[1], "wb") as f:
    f.write(header + b"\r\n  ")
    for _ in range(1000):
        f.write(b"Stir and stir again. " * 5000)
with open(sys.argv[2], "wb") as f:
    f.write(header)
    for _ in range(1000):
        f.write(b"           -and more flour, sifted twice\r\n" * 2500)
PY
fi
for odd in "$odd_line" "$odd_continued"; do
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && /usr/bin/time -f "%M" -o "$root/$data/odd-memory.txt" \
    "$root/build/bin/recipes" --import --cut "$root/$odd" >/dev/null)
  echo "$(basename "$odd"): $(du -m "$odd" | cut -f1) MB, peak MiB $(awk '{printf "%.1f", $1 / 1024}' "$data/odd-memory.txt")"
done
[ "$same" = yes ]
