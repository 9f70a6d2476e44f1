#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. JOBS=N builds and runs
# N at a time (all processors unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
# Where the code is worked on, a warning is an error.
SUITE_WARNINGS_AS_ERRORS=ON scripts/setup.sh
cd build
ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
