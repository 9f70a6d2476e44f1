"""Every CTest test has a readable name that stays the same from build to
build: no printed parameter bytes ("# GetParam() = 12-byte object <...>")
and no bare case index ("/3") where a parameterized suite should name its
cases. Usage: test_names.py CTEST BUILD_DIR"""
import re
import subprocess
import sys

LISTED = re.compile(r"^\s*Test\s+#\d+: (.*)$")
UNREADABLE = [
    (re.compile(r"#|GetParam|byte object"), "printed parameter in the name"),
    (re.compile(r"/\d+$"), "a case index instead of a case name"),
]


def main():
    ctest, build_dir = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "-N", "--test-dir", build_dir], check=True, capture_output=True, text=True)
    names = [m.group(1) for m in map(LISTED.match, listing.stdout.splitlines()) if m]
    if not names:
        print("ctest -N lists no tests")
        return 1
    findings = [f"{name}: {why}" for name in names for pattern, why in UNREADABLE if pattern.search(name)]
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
