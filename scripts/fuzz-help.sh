#!/usr/bin/env bash
# Fuzzes the help file store: builds its libFuzzer target with clang under
# AddressSanitizer (and UndefinedBehaviorSanitizer) in ./build-fuzz-help and
# feeds it random help pairs for a while.
#   scripts/fuzz-help.sh [SECONDS [LIBFUZZER OPTIONS...]]   (default 60 s)
# The corpus grows in build-fuzz-help/help-corpus; a crash leaves its input
# as build-fuzz-help/crash-*, to be run again with
#   build-fuzz-help/help/fuzz/help_pair_fuzz build-fuzz-help/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift

cmake -S . -B build-fuzz-help -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_FUZZ=ON -DSUITE_SANITIZE=address,undefined -DSUITE_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz-help --target help_pair_fuzz

# Absolute paths: the target works in a scratch directory of its own.
out=$PWD/build-fuzz-help
corpus=$out/help-corpus
mkdir -p "$corpus"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
exec "$out/help/fuzz/help_pair_fuzz" -max_total_time="$seconds" -max_len=20000 \
  -artifact_prefix="$out/" "$@" "$corpus" "$PWD/help/fuzz/seeds"
