#!/usr/bin/env bash
# Times every Tools command through the main window on a large document (25
# MiB of prose by default; KELP_TIMING_MIB=N for another size;
# KELP_TIMING_ONLY=text for the tools whose names hold that text), each beside
# one WM_SETTEXT of the text it starts from: the edit control's own price for
# a new text, which no command can go below. Seconds of the process's
# processor time (user + system), then of the wall clock (_w);
# ratio = tool_s / settext_s.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build/win64 --target win_tests >/dev/null
scripts/wine_run.sh build/win64/tests/win_tests.exe --gtest_also_run_disabled_tests \
  --gtest_filter='ToolsTest.DISABLED_TimingsOnALargeDocument' | grep --line-buffered -v '^\[' || true
