#!/usr/bin/env bash
# The bytes of every step of the five programs under xterm-256color, vt100
# and linux (or the --term types given), against the least bytes any program
# could send for the same change; --record FILE writes the figures the test
# terminal_steps holds the steps to (tests/terminal_steps.figures). Builds
# what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
exec /usr/bin/python3 bench/terminal_steps.py build "$@"
