#!/usr/bin/env bash
# Faults injected into saving, in full: the save tests of the Windows build under
# Wine with 50 killed 25 MiB saves and, where this machine lets us mount one, a
# real 2 MiB volume that fills up part-way (the writer seam stands in otherwise).
#   scripts/save_faults.sh [killed-runs]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tests=build/win64/tests/win_tests.exe
[[ -f $tests ]] || scripts/build.sh win64 >/dev/null || exit 1

small=$root/build/small-disk
mounted=0
mkdir -p "$small"
if mount -t tmpfs -o size=2m kelp-small-disk "$small" 2>/dev/null; then
  mounted=1
  # Wine's Z: drive is the Unix root.
  export KELP_SMALL_DISK="Z:${small//\//\\}"
else
  echo "save_faults: no small volume could be mounted; the full disk is the writer seam's only"
fi
cleanup() { ((mounted)) && umount "$small"; }
trap cleanup EXIT

export KELP_KILLED_SAVES=${1:-50}
scripts/wine_run.sh "$tests" --gtest_filter='*SaveFault*:*SafeSave*' 2>&1 | tee build/save-faults.log |
  grep -E '^\[ +(OK|FAILED|PASSED|SKIPPED) +\]|Failure|killed saves'
exit "${PIPESTATUS[0]}"
