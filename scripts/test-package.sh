#!/usr/bin/env bash
# The Debian package of the suite, from build to removal: builds what is
# needed, makes the package with CPack (build/package/pantrix_VERSION_ARCH.deb),
# installs it with dpkg into a scratch root (the machine's own packages of
# its dependencies count there as installed), walks the typical road with the installed
# programs in a fresh directory (tests/test_installed.py), removes the
# package and checks that nothing of it is left.
#
#   scripts/test-package.sh             sets up and builds build/ first
#   scripts/test-package.sh BUILD_DIR   takes BUILD_DIR as it is built (the
#                                       test "package" of the test run)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
  cd "$source_dir"
  [ -f build/CMakeCache.txt ] || scripts/setup.sh
  cmake --build build >/dev/null
  build=$source_dir/build
else
  build=$(cd "$1" && pwd)
fi
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || (cd "$build" && cpack -G DEB)
deb=$(echo "$build"/package/pantrix_*.deb)
[ -f "$deb" ] || { echo "test-package.sh: no package made" >&2; exit 1; }

root=$(mktemp -d -t suite-package-XXXXXX)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"  # the road's read-only part runs as an unprivileged user
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
for package in $(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g'); do
  dpkg-query --status "$package" >>"$admin/status"
  echo >>"$admin/status"
  touch "$admin/info/$(dpkg-query --show --showformat='${binary:Package}' "$package").list"
done
in_root=(dpkg --root="$root" --log=/dev/null)
[ "$(id -u)" -eq 0 ] || in_root+=(--force-not-root)

echo "installing $deb into $root"
"${in_root[@]}" --install "$deb" >/dev/null
"${in_root[@]}" --status pantrix | grep -q '^Status: install ok installed$'

/usr/bin/python3 "$source_dir/tests/test_installed.py" "$build" --prefix "$root/usr"

echo "removing the package"
"${in_root[@]}" --purge pantrix >/dev/null
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
if [ -n "$left" ]; then
  echo "test-package.sh: left after removal:" >&2
  echo "$left" >&2
  exit 1
fi
if "${in_root[@]}" --status pantrix >/dev/null 2>&1; then
  echo "test-package.sh: dpkg still knows the package" >&2
  exit 1
fi
echo "test-package.sh: the package installs, walks the typical road and goes away cleanly"
