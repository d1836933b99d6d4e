#!/usr/bin/env bash
# Fuzzes core's readers of outside input with libFuzzer (clang, ASan, UBSan).
#   scripts/fuzz.sh [seconds] [target...]  each target until 10 million runs or that
#                                          many seconds (default 3600), whichever comes
#                                          first, then a table: target, runs, seconds,
#                                          crashes, slow units
#   KELP_FUZZ_JOBS=N                       N targets at a time (default 1)
#   scripts/fuzz.sh replay                 every checked-in corpus once: a crash
#                                          that was fixed stays fixed (seconds)
# New units found go to build/fuzz-work, crashing inputs to build/fuzz-findings;
# pin a crash by copying its file into tests/fuzz/corpus/<target>/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$root/build/fuzz
corpora=$root/tests/fuzz/corpus

export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
if [[ ! -f $build/build.ninja ]]; then
  cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 1
fi
cmake --build "$build" >"$root/build/fuzz-build.log" 2>&1 || { grep -E 'error' "$root/build/fuzz-build.log" | head -20; exit 1; }

targets=()
for source in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done

if [[ ${1:-} == replay ]]; then
  # Each file once, without mutation; the first failure names its input.
  failed=0
  for target in "${targets[@]}"; do
    mapfile -t inputs < <(find "$corpora/$target" -type f | sort)
    ((${#inputs[@]})) || continue
    if "$build/$target" -runs=1 "${inputs[@]}" >"$root/build/fuzz-replay-$target.log" 2>&1; then
      echo "replay $target: ${#inputs[@]} inputs"
    else
      echo "replay $target: FAILED"
      grep -E 'Running:|ERROR|property violated|SUMMARY' "$root/build/fuzz-replay-$target.log" | tail -4
      failed=$((failed + 1))
    fi
  done
  exit $((failed > 0))
fi

seconds=${1:-3600}
shift || true
(($#)) && targets=("$@")
runs_wanted=10000000
jobs=${KELP_FUZZ_JOBS:-1}

work=$root/build/fuzz-work
findings=$root/build/fuzz-findings
mkdir -p "$work" "$findings"

# One target; its table row goes to its own file so that parallel runs do not interleave.
fuzz_one() {
  local target=$1 log=$work/$1.log start elapsed runs crashes slow
  mkdir -p "$work/$target"
  start=$(date +%s)
  # New units go to the first folder: the work folder, never the checked-in seeds.
  nice -n 19 "$build/$target" -runs="$runs_wanted" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work/$target" "$corpora/$target" >"$log" 2>&1
  elapsed=$(($(date +%s) - start))
  runs=$(grep -oP 'stat::number_of_executed_units:\s*\K[0-9]+' "$log" | tail -1)
  crashes=$(find "$findings" -name "$target-crash-*" -o -name "$target-leak-*" -o -name "$target-oom-*" \
    -o -name "$target-timeout-*" | wc -l)
  slow=$(find "$findings" -name "$target-slow-unit-*" | wc -l)
  printf '%-26s %12s %8s %8s %11s\n' "$target" "${runs:-?}" "$elapsed" "$crashes" "$slow" >"$work/$target.row"
  cat "$work/$target.row"
}
export -f fuzz_one
export build corpora work findings seconds runs_wanted

printf '%-26s %12s %8s %8s %11s\n' target runs seconds crashes "slow units"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {} >/dev/null
total_crashes=0
for target in "${targets[@]}"; do
  cat "$work/$target.row"
  total_crashes=$((total_crashes + $(awk '{print $4}' "$work/$target.row")))
done
((total_crashes == 0))
