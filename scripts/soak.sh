#!/usr/bin/env bash
# A soak of the running program under Wine: two instances sharing the clipboard
# take random actions on a large document each, checked against a model.
#   scripts/soak.sh [minutes] [document KiB]   (default 30 minutes, 5120 KiB)
# Prints the actions, saves, reopens and instances started, and each kind of
# action and Tools command with its count and slowest time; fails on a crash, a
# hang, a save that is not the editor's text, or a private copy out of a history.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tests=build/win64/tests/e2e_tests.exe
[[ -f $tests ]] || scripts/build.sh win64 >/dev/null || exit 1
export KELP_SOAK_MINUTES=${1:-30} KELP_SOAK_KIB=${2:-5120}
nice -n 19 scripts/wine_run.sh "$tests" --gtest_filter='Soak.*' 2>&1 | tee build/soak.log |
  grep -E '^\[ +(OK|FAILED|PASSED) +\]|Failure|^soak|drifted|after '
exit "${PIPESTATUS[0]}"
