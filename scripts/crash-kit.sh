#!/usr/bin/env bash
# The database kit's long crash sweeps: xbtool's commands (reindex, index,
# load, and a writer whose open rebuilds an index) killed at up to 400
# moments each among every call of the file door, on a table of 6,000
# records. The test suite runs the same tests on a small table, killed at
# every change of a file. Usage: scripts/crash-kit.sh [GTEST OPTIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target command_kill_test >/dev/null
XBASE_KILL_SWEEP=full build/xbase/tests/command_kill_test "$@"
