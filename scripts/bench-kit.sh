#!/usr/bin/env bash
# Builds and runs the database kit benchmark against SQLite (as it comes,
# and set for speed: WAL, 64 MiB of cache, a memory map) and the in-memory
# floor at 100,000 and 1,000,000 synthetic recipes (or the counts given), 5
# runs by default: each figure's least, median and greatest value per
# engine, of the ratio of the kit to the fastest SQLite setting of the same
# guarantee within a run, against its goal, and of the kit to the floor;
# each engine's own peak memory; the rows all return are compared by
# content. The kit opens its files shared, as the suite does; --exclusive
# has both engines keep their files to themselves; --cold drops the files
# from the system's cache before each phase after the load. --queries N
# sets the number of exact and of prefix lookups (20,000).
# Usage: scripts/bench-kit.sh [--exclusive] [--cold] [--runs N] [--queries N] [COUNT ...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --parallel 6 --target kit_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kit-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
flags=()
while [ $# -gt 0 ]; do
  case "$1" in
    --exclusive|--cold) flags+=("$1"); shift ;;
    --runs|--queries) flags+=("$1" "$2"); shift 2 ;;
    *) break ;;
  esac
done
build/bench/kit/kit_bench "${flags[@]}" "$work" "$@"
