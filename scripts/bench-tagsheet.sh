#!/usr/bin/env bash
# The directory printout's run on a folder of COUNT files (3,000 by
# default) into a file, on a pseudo-terminal: least, median and greatest
# seconds over N runs (11 by default), and how often it waited for the
# disk on its listing table (TMPDIR.DBF, tmpdirx.tix and a journal), which
# is a scratch table and should be never (counted with strace where it is
# installed). Builds what it needs first.
# Usage: scripts/bench-tagsheet.sh [--runs N] [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=11
if [ "${1:-}" = "--runs" ]; then
  runs=$2
  shift 2
fi
count=${1:-3000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel 6 --target tagsheet >/dev/null
work=$(mktemp -d "${TMPDIR:-/var/tmp}/tagsheet-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" "$work/run"
for i in $(seq 1 "$count"); do : >"$work/files/f$i.txt"; done
program=$PWD/build/bin/tagsheet
cd "$work/run"
export TERM=xterm
times=()
for _ in $(seq 1 "$runs"); do
  start=$(date +%s.%N)
  script -q -c "$program -fOUT.TXT $work/files" /dev/null >/dev/null
  end=$(date +%s.%N)
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
  rm -f OUT.TXT
done
printf '%s\n' "${times[@]}" | sort -g | awk -v n="$runs" -v c="$count" '
  { t[NR] = $1 } END { printf "tagsheet on %d files, %d runs (s): least %.3f median %.3f greatest %.3f\n", c, n, t[1], t[int((n + 1) / 2)], t[n] }'
if command -v strace >/dev/null; then
  strace -f -y -e trace=fsync,fdatasync,sync_file_range,pwritev2 -o "$work/calls" \
    script -q -c "$program -fOUT.TXT $work/files" /dev/null >/dev/null
  flushes=$(grep -ciE 'tmpdir|\.jnl' "$work/calls" || true)
  echo "flushes of the listing table and its index in one run: $flushes"
fi
