#!/usr/bin/env bash
# Installs what the suite needs (Debian packages), then configures and
# builds it in ./build. Safe to run again.
#
#   scripts/setup.sh             everything: the programs, the tests, the
#                                benchmarks (what scripts/test.sh runs first)
#   scripts/setup.sh --programs  only what building and running the programs
#                                needs, and only the programs, their tools and
#                                shipped files (what scripts/demo.sh runs first)
#
# JOBS=N builds with N jobs at a time (all processors unless set).
set -euo pipefail
cd "$(dirname "$0")/.."

programs_only=false
case "${1:-}" in
  --programs) programs_only=true ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [--programs]" >&2; exit 2 ;;
esac
jobs=${JOBS:-$(nproc)}
case "$jobs" in
  ''|*[!0-9]*|0) echo "scripts/setup.sh: JOBS must be a number of jobs, not '$jobs'" >&2; exit 2 ;;
esac

# Building and running the programs: the compiler and build tools, the
# curses library and the terminal descriptions; making their Debian package
# (cpack -G DEB): dpkg-dev (the package's library dependencies) and file
# (with which CPack tells the programs among the files).
packages=(
  g++ cmake ninja-build
  libncurses-dev ncurses-base ncurses-term
  dpkg-dev file
)
# The tests, benchmarks and fuzzers: GoogleTest, SQLite (the kit's
# benchmark), clang with libFuzzer, tmux and Python with pyte and dbf (the
# end-to-end tests), lintian (the package held to Debian's rules), man-db
# (the man pages' check), bindfs (a table shared on a user-space mount),
# strace (the order of the system calls of real commands).
if ! $programs_only; then
  packages+=(
    libgtest-dev libgmock-dev
    libsqlite3-dev
    clang libclang-rt-14-dev
    tmux python3 python3-pyte python3-dbf
    lintian man-db
    bindfs strace
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# SUITE_BUILD_TYPE picks the build type (RelWithDebInfo unless set);
# SUITE_WARNINGS_AS_ERRORS=ON, which scripts/test.sh sets, makes warnings
# errors (the build keeps the last setting given).
options=(-DCMAKE_BUILD_TYPE="${SUITE_BUILD_TYPE:-RelWithDebInfo}")
[ -z "${SUITE_WARNINGS_AS_ERRORS:-}" ] || options+=(-DSUITE_WARNINGS_AS_ERRORS="$SUITE_WARNINGS_AS_ERRORS")
if $programs_only; then
  # A build made for the tests keeps its tests; a new one has none.
  [ -f build/CMakeCache.txt ] || options+=(-DBUILD_TESTING=OFF -DSUITE_BENCH=OFF)
  cmake -S . -B build -G Ninja "${options[@]}" >/dev/null
  cmake --build build --parallel "$jobs" --target suite_programs
else
  cmake -S . -B build -G Ninja "${options[@]}" -DBUILD_TESTING=ON -DSUITE_BENCH=ON >/dev/null
  cmake --build build --parallel "$jobs"
fi
