#!/usr/bin/env bash
# Runs every test: core natively with sanitizers, then core, Windows-side and
# end-to-end tests of the 64-bit build under Wine, then builds the 32-bit release.
# First of all, the layering of the tree is checked.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" || exit 1

passed=0
failed=0
broken=()
logs=$root/build/test-logs
artifacts=$root/build/artifacts
mkdir -p "$logs" "$artifacts"

# run_suite NAME COMMAND...: runs one GoogleTest binary and adds up its counts.
run_suite() {
  local name=$1; shift
  local log=$logs/$name.log
  echo "== $name"
  timeout 1500 "$@" </dev/null 2>&1 | tee "$log" | grep -E '^\[  (FAILED|PASSED)|^\[==========\]|: Failure$|error:' | grep -v '^\[==========\] Running'
  local rc=${PIPESTATUS[0]}
  local p f
  p=$(grep -oP '^\[  PASSED  \] \K[0-9]+' "$log" | tail -1)
  f=$(grep -oP '^\[  FAILED  \] \K[0-9]+(?= tests?, listed below)' "$log" | tail -1)
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-0}))
  if [[ $rc -ne 0 && -z $f ]]; then
    echo "$name: exited with $rc"
    failed=$((failed + 1))
    broken+=("$name")
  elif [[ -n $f && $f -ne 0 ]]; then
    # What each failure said: which wait timed out, which values differed.
    grep -A3 ': Failure$' "$log" | head -60
    broken+=("$name")
  fi
}

build() {
  echo "== build $1"
  if ! scripts/build.sh "$1" >"$logs/build-$1.log" 2>&1; then
    grep -E 'error|Error' "$logs/build-$1.log" | head -40
    echo "build $1 failed"
    failed=$((failed + 1))
    broken+=("build-$1")
    return 1
  fi
}

echo "== layers"
if python3 scripts/check_layers.py >"$logs/layers.log" 2>&1; then
  passed=$((passed + 1))
else
  cat "$logs/layers.log"
  failed=$((failed + 1))
  broken+=("layers")
fi

if build native; then
  ASAN_OPTIONS=detect_leaks=1 run_suite core-native build/native/tests/core_tests
fi

# Fuzz corpora: every checked-in input (each pinned crash among them) run once
# through its libFuzzer target, so a fixed fault stays fixed.
echo "== fuzz corpora"
if scripts/fuzz.sh replay >"$logs/fuzz-replay.log" 2>&1; then
  passed=$((passed + 1))
else
  cat "$logs/fuzz-replay.log"
  failed=$((failed + 1))
  broken+=("fuzz-replay")
fi

if build win64; then
  source "$root/scripts/wine_env.sh"
  trap 'kelp_wine_cleanup; kelp_wine_remove_prefix' EXIT
  trap 'exit 130' INT TERM
  if KELP_FORCE_XVFB=1 kelp_wine_start; then
    export KELP_ARTIFACTS=$artifacts
    run_suite core-wine "$KELP_WINE" build/win64/tests/core_tests.exe
    run_suite win-wine "$KELP_WINE" build/win64/tests/win_tests.exe
    run_suite e2e-wine "$KELP_WINE" build/win64/tests/e2e_tests.exe
  else
    failed=$((failed + 1))
    broken+=("wine-start")
  fi
  kelp_wine_cleanup
  kelp_wine_remove_prefix
  trap - EXIT
fi

# --- Release (packaging/): the programs the packages carry, 64 and 32 bits (the
# 32-bit one is this command's 32-bit build), their installers and zips in dist/,
# and the 64-bit installer tested in a fresh Wine prefix: silent install, the
# installed program started and closed, silent uninstall.
echo "== package"
scripts/package.sh >"$logs/package.log" 2>&1
package_rc=$?
grep -E '^  FAILED|^installer:' "$logs/package.log"
if [[ $(grep -E '^installer: ' "$logs/package.log") =~ ^installer:\ ([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
  passed=$((passed + BASH_REMATCH[1]))
  failed=$((failed + BASH_REMATCH[2]))
  [[ ${BASH_REMATCH[2]} -ne 0 ]] && broken+=("installer")
else
  tail -30 "$logs/package.log"
  echo "package: exited with $package_rc before its installer test"
  failed=$((failed + 1))
  broken+=("package")
fi
# --- end of Release
build bench || true

echo
[[ ${#broken[@]} -gt 0 ]] && echo "failing: ${broken[*]}"
echo "kelp: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
