#!/usr/bin/env bash
# Builds and runs the report benchmark: a print run of the report program to
# a disk file against a plain kit scan writing the same pages, on 10,000
# synthetic recipes (or the count given), printing each side's least,
# median and greatest seconds over N runs (5 by default) and the ratio.
# Usage: scripts/bench-report.sh [--runs N] [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --target report_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/var/tmp}/report-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
flags=()
if [ "${1:-}" = "--runs" ]; then
  flags+=("$1" "$2")
  shift 2
fi
build/bench/report/report_bench "${flags[@]}" "$work" "$@"
