#!/usr/bin/env bash
# The package test on a host with a second architecture, as after
# `dpkg --add-architecture i386` and the 32-bit libraries installed: the
# host's packages are seen through dpkg-query as they are, but with an i386
# instance beside each of the libraries the package depends on, so that a
# dependency named without its architecture is ambiguous. The host itself
# is left alone.
#
#   test_package_second_architecture.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
host=$(mktemp -d -t suite-multiarch-XXXXXX)
trap 'rm -rf "$host"' EXIT

# The host's package database with the second architecture added.
admin=$host/admin
mkdir -p "$admin" "$host/bin"
for part in info triggers updates; do ln -s "/var/lib/dpkg/$part" "$admin/$part"; done
touch "$admin/available"
printf '%s\ni386\n' "$(dpkg --print-architecture)" >"$admin/arch"
/usr/bin/python3 - /var/lib/dpkg/status "$admin/status" <<'PYTHON'
import re, sys
text = open(sys.argv[1]).read().strip("\n")
stanzas = text.split("\n\n")
twins = [re.sub(r"^Architecture: .*$", "Architecture: i386", s, flags=re.M)
         for s in stanzas
         if re.search(r"^Package: (libc6|libstdc\+\+6|libgcc-s1|libtinfo6)$", s, re.M)
         and re.search(r"^Multi-Arch: same$", s, re.M)]
assert twins, "no library to give a second architecture"
open(sys.argv[2], "w").write(text + "\n\n" + "\n\n".join(twins) + "\n")
PYTHON

# dpkg-query reads that database; one asked by dpkg about the scratch root
# of the test (it passes the root on) reads that root as before.
cat >"$host/bin/dpkg-query" <<SCRIPT
#!/bin/sh
case "\$*" in *--root=*|*--admindir=*) exec /usr/bin/dpkg-query "\$@" ;; esac
[ -n "\${DPKG_ADMINDIR:-}\${DPKG_ROOT:-}" ] && exec /usr/bin/dpkg-query "\$@"
exec /usr/bin/dpkg-query --admindir="$admin" "\$@"
SCRIPT
chmod +x "$host/bin/dpkg-query"
if PATH=$host/bin:$PATH dpkg-query --status libc6 >/dev/null 2>&1; then
  echo "test_package_second_architecture.sh: libc6 is not ambiguous on the host made" >&2
  exit 1
fi
PATH=$host/bin:$PATH "$source_dir/scripts/test-package.sh" "$build"
