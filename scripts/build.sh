#!/usr/bin/env bash
# Configures (once) and builds one preset: native, bench, win64 or win32.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?preset}
# Cached objects keyed by paths relative to the checkout, so another clone of the same sources hits them.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
[[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -- -k 0
