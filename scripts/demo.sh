#!/usr/bin/env bash
# Sets up, builds, and starts the suite in a fresh demo data directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
echo "Built in ./build. The menu program does not exist yet; nothing to start."
