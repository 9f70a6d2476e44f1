#!/usr/bin/env bash
# Sets up and builds the programs (scripts/setup.sh --programs: only what
# they need, no test libraries), then starts the menu program pantrix in the
# demo data directory demo/ (scripts/start-demo.sh tells what it holds and
# which settings the suite gets). Esc or eXit ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --programs
exec scripts/start-demo.sh "$@"
