#!/usr/bin/env bash
# Opening a large ASCII file in the window beside the floor (read whole, widen
# to UTF-16, count the line breaks): seconds and peak working set, each in a
# process of its own, in one run under Wine. After the open, the window saves
# the text to a copy, finds a word it does not hold and replaces every "fox".
#   scripts/compare_open.sh [MiB...]   (default 25 256)
# Build first with: cmake --build build/win64 --target win_tests
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build/compare
mkdir -p "$out"
for mib in "${@:-25 256}"; do
  for size in $mib; do
    file=$out/open-$size-MiB.txt
    [[ -f $file ]] || python3 - "$file" "$size" <<'PY'
import sys
line = b"The quick brown fox jumps over the lazy dog and walks on home\r\n"
size = int(sys.argv[2]) << 20
with open(sys.argv[1], "wb") as f:
    f.write(line * (size // len(line)))
PY
    echo "== $size MiB"
    for which in Floor Kelp; do
      KELP_OPEN_FILE="Z:${file//\//\\}" WINEDEBUG=-all scripts/wine_run.sh build/win64/tests/win_tests.exe \
        --gtest_also_run_disabled_tests --gtest_filter="OpenTiming.DISABLED_$which" | grep -E '^(floor|Kelp|save|find|replace| {9})'
    done
  done
done
