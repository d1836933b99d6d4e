#!/usr/bin/env bash
# Runs one Windows program of the build under a fresh Wine prefix and a private
# Xvfb, then stops both: scripts/wine_run.sh build/win64/tests/win_tests.exe --gtest_filter=Save*
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine_env.sh"
trap 'kelp_wine_cleanup; kelp_wine_remove_prefix' EXIT
trap 'exit 130' INT TERM
KELP_FORCE_XVFB=1 kelp_wine_start || exit 1
export KELP_ARTIFACTS=${KELP_ARTIFACTS:-$root/build/artifacts}
mkdir -p "$KELP_ARTIFACTS"
"$KELP_WINE" "$@" </dev/null
