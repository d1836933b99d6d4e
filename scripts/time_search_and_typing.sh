#!/usr/bin/env bash
# Prints how long Replace All of 436906 hits in a 25 MiB text takes in the
# window beside one WM_SETTEXT of the same text, and what one typed character
# costs in a 25 MiB text and in a 1 KiB one, beside the bare edit control.
# Under Wine; build first with: cmake --build build/win64 --target win_tests
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/wine_run.sh build/win64/tests/win_tests.exe --gtest_also_run_disabled_tests \
  --gtest_filter='SearchTiming.DISABLED_*' "$@"
