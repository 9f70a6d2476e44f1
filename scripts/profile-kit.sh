#!/usr/bin/env bash
# Profiles one phase of the kit's side of the kit benchmark with perf: the
# kit alone on COUNT synthetic recipes (100,000 by default), perf counting
# only while PHASE runs (load, exact, prefix, scan, update or pack), then
# its report of where the time went, by function, self time first.
# Usage: scripts/profile-kit.sh [--exclusive] PHASE [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v perf >/dev/null || { echo "profile-kit.sh: needs perf (Debian package linux-perf)" >&2; exit 1; }
flags=()
if [ "${1:-}" = --exclusive ]; then flags+=(--exclusive); shift; fi
phase=${1:?usage: scripts/profile-kit.sh [--exclusive] PHASE [COUNT]}
count=${2:-100000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BENCH=ON >/dev/null
cmake --build build --parallel 6 --target kit_phase >/dev/null
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kit-profile-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkfifo "$work/ctl" "$work/ack"
mkdir "$work/files"
KIT_PHASE_CONTROL="$work/ctl,$work/ack" perf record --control "fifo:$work/ctl,$work/ack" --delay=-1 \
  -o "$work/perf.data" build/bench/kit/kit_phase "${flags[@]}" "$phase" "$work/files" "$count"
perf report -i "$work/perf.data" --no-children --sort dso,sym --stdio 2>/dev/null | grep -v '^$' | head -60
