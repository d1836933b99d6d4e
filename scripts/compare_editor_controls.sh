#!/usr/bin/env bash
# The system's edit control beside the program's own text control, in one run
# under Wine on the same generated 25 MiB document (bench/win/compare_editor_controls.cpp):
# load, typing at 1 KiB and at 25 MiB, one whole-text replacement, reading the
# text back, line lookups and the working set. Figures, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build/win64 --target kelp_editor >/dev/null
out=build/compare
mkdir -p "$out"
tool=$out/compare_editor_controls.exe
x86_64-w64-mingw32-g++ -std=c++20 -O2 -DNDEBUG -municode -static -I. bench/win/compare_editor_controls.cpp \
  -Lbuild/win64/editor -Lbuild/win64/platform -Lbuild/win64/core \
  -lkelp_editor -lkelp_platform -lkelp_core -limm32 -loleacc -lole32 -loleaut32 -luuid -lpsapi -lcomctl32 -lgdi32 -luser32 -o "$tool"
scripts/wine_run.sh "$tool" "$@"
