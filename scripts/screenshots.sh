#!/usr/bin/env bash
# Takes the pictures of the program shown in docs/ and the README: the
# end-to-end cases Screenshots.* run kelp.exe under Xvfb, and each picture they
# take becomes docs/NAME.png. A case whose window this build lacks is skipped
# and leaves the picture already in docs/ as it was.
#   scripts/screenshots.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
[[ -f build/win64/build.ninja ]] || cmake --preset win64 >/dev/null
CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 cmake --build build/win64 --target e2e_tests

pictures=$root/build/screenshots
rm -rf "$pictures"
mkdir -p "$pictures" docs
KELP_ARTIFACTS=$pictures scripts/wine_run.sh build/win64/tests/e2e_tests.exe --gtest_filter='Screenshots.*' |
  grep -E '^\[ +(OK|SKIPPED|FAILED) +\]|Skipped|Failure' || true

shopt -s nullglob
taken=("$pictures"/*.bmp)
((${#taken[@]})) || { echo "screenshots: no picture was taken" >&2; exit 1; }
for picture in "${taken[@]}"; do
  name=$(basename "$picture" .bmp)
  # Without its time stamps a picture that did not change leaves git nothing to commit.
  convert "$picture" -strip "docs/$name.png"
  echo "docs/$name.png"
done
