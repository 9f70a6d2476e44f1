#!/usr/bin/env bash
# Sets up and builds everything (scripts/setup.sh), then starts the menu
# program pantrix in the demo data directory demo/ (scripts/start-demo.sh
# tells what it holds and which settings the suite gets). Esc or eXit ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec scripts/start-demo.sh "$@"
