#!/usr/bin/env bash
# Builds kelp.exe when needed and starts it under Wine: scripts/run.sh [file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
[[ -f $root/build/win64/build.ninja ]] || (cd "$root" && cmake --preset win64 >/dev/null)
cmake --build "$root/build/win64" --target kelp

source "$root/scripts/wine_env.sh"
mkdir -p "$root/build/wine-run"
trap kelp_wine_cleanup EXIT
trap 'exit 130' INT TERM
kelp_wine_start "$root/build/wine-run"
args=()
if [[ $# -gt 0 ]]; then
  # Wine maps the Unix root as drive Z:.
  path=$(realpath "$1")
  args=("Z:${path//\//\\}")
fi
"$KELP_WINE" "$root/build/win64/app/kelp.exe" "${args[@]}"
