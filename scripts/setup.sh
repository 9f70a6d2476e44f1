#!/usr/bin/env bash
# Installs what the suite needs to build and test (Debian packages), then
# configures and builds it in ./build. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config
  libncurses-dev ncurses-base ncurses-term
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev
  clang libclang-rt-14-dev
  tmux python3 python3-pyte python3-dbf
)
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
cmake -S . -B build -G Ninja "${options[@]}" >/dev/null
cmake --build build --parallel "$(nproc)"
