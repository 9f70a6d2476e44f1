#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer, with
# gcc (the default) or clang, in build-sanitize-COMPILER/, and runs every
# test there (CI runs it after scripts/test.sh, which installs what the
# tests need). Usage: scripts/test-sanitized.sh [gcc|clang]
#
# The build is optimised lightly (-O1) with assertions on and without debug
# information, so that it builds quickly enough for CI's whole run to keep
# within its time on two cores (reports name functions, not lines; add -g to
# the flags below for lines). JOBS=N builds and runs N at a time (all
# processors unless set), as scripts/test.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler="${1:-gcc}"
case "$compiler" in
  gcc) cc=gcc cxx=g++ ;;
  clang) cc=clang cxx=clang++ ;;
  *) echo "usage: scripts/test-sanitized.sh [gcc|clang]" >&2; exit 2 ;;
esac
dir="build-sanitize-$compiler"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_FLAGS_DEBUG="-O1" -DCMAKE_CXX_FLAGS_DEBUG="-O1" \
  -DSUITE_SANITIZE=address,undefined -DSUITE_WARNINGS_AS_ERRORS=ON -DSUITE_BENCH=OFF >/dev/null
jobs=${JOBS:-$(nproc)}
cmake --build "$dir" --parallel "$jobs"
# Undefined behaviour ends a test as a failure instead of a line on stderr.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$dir"
ctest --output-on-failure --parallel "$jobs" --timeout 600
