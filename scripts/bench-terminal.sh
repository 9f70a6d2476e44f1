#!/usr/bin/env bash
# Terminal bytes of scripted screens against the least bytes possible, under
# xterm-256color and screen-256color (or the TERM types given), with the
# SUBPOKE calls of each screen. Builds what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
cmake --build build --target terminal_bench >/dev/null
exec /usr/bin/python3 bench/bench_terminal.py build/bench/terminal_bench "$@"
