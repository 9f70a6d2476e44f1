#!/usr/bin/env bash
# The Debian package of the suite, from build to removal: builds what is
# needed, makes the package with CPack (build/package/pantrix_VERSION_ARCH.deb),
# checks it with lintian, installs it with dpkg into a scratch root (the machine's own packages of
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

# Held to Debian's rules: an error of lintian's fails the test, its
# warnings are shown.
if ! command -v lintian >/dev/null; then
  echo "test-package.sh: lintian is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
echo "checking $deb with lintian"
lintian --fail-on error "$deb" || { echo "test-package.sh: lintian finds errors in the package" >&2; exit 1; }

root=$(mktemp -d -t suite-package-XXXXXX)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"  # the road's read-only part runs as an unprivileged user
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# A dependency is named with the package's architecture (or as one for all
# architectures), since a host with a second architecture may have it for
# both: libc6:amd64 and libc6:i386.
arch=$(dpkg-deb --field "$deb" Architecture)
host_package() {
  local name
  for name in "$1:$arch" "$1:all"; do
    if dpkg-query --status "$name" >/dev/null 2>&1; then echo "$name"; return; fi
  done
  echo "test-package.sh: the dependency $1 is not installed here" >&2
  return 1
}
for package in $(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g'); do
  installed=$(host_package "$package")
  dpkg-query --status "$installed" >>"$admin/status"
  echo >>"$admin/status"
  touch "$admin/info/$(dpkg-query --show --showformat='${binary:Package}' "$installed").list"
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
