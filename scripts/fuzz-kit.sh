#!/usr/bin/env bash
# Builds the database kit's fuzz target with clang, libFuzzer and
# AddressSanitizer in build-fuzz/, seeds it with small valid files, and
# fuzzes for SECONDS (default 60). Usage: scripts/fuzz-kit.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSUITE_FUZZ=ON -DSUITE_SANITIZE=address,undefined -DSUITE_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --target fuzz_kit xbtool
corpus=build-fuzz/fuzz-kit-corpus
mkdir -p "$corpus"
seed_dir=$(mktemp -d)
trap 'rm -rf "$seed_dir"' EXIT
# Seeds: small tables with a character, a numeric and a deep index.
printf 'field NUMBER N 3 0\nfield NAME C 10\nfield CATAGORY C 8\nindex N1.NTX NUMBER\nindex N2.NTX NAME\n' >"$seed_dir/s.schema"
printf '5\tBread\tBaking\n-12\tApple Pie\tSweet\n0\tApple\n5\tApple\tSweet\n' >"$seed_dir/small.tsv"
/usr/bin/python3 -c "
for i in range(400): print('%d\tn%d\tc%d' % (i % 300 - 99, (i * 37) % 400, i % 7))" >"$seed_dir/deep.tsv"
for rows in small deep; do
  build-fuzz/bin/xbtool load "$seed_dir/s.schema" "$seed_dir/$rows.tsv" "$seed_dir/T.DBF"
  for ix in N1 N2; do
    for flags in 0 3 7; do
      /usr/bin/python3 - "$seed_dir/T.DBF" "$seed_dir/$ix.NTX" "$corpus/seed-$rows-$ix-$flags" "$flags" <<'PY'
import sys, struct
dbf = open(sys.argv[1], 'rb').read()[:65535]
ntx = open(sys.argv[2], 'rb').read()
open(sys.argv[3], 'wb').write(bytes([int(sys.argv[4])]) + struct.pack('<H', len(dbf)) + dbf + ntx)
PY
    done
  done
done
export ASAN_OPTIONS=detect_leaks=1
# The target's scratch files stay in the build tree, even after a finding.
export TMPDIR="$PWD/build-fuzz/tmp"
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
build-fuzz/xbase/fuzz/fuzz_kit -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/ "$corpus"
