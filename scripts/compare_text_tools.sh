#!/usr/bin/env bash
# Times Kelp's text tools against the standard command-line tools doing the
# same jobs on the same generated 25 MiB file: each whole process (reading,
# converting, writing), its processor time (user + system, steadier than the
# wall clock on a shared machine), the best of three runs. Kelp's driver
# streams blocks of whole lines as the peers do (bench/cli/text_tool_cli.cpp).
# ratio = peer time / Kelp time: above 1, Kelp is faster. The peers run in
# the C locale, where "sort -f" folds ASCII letters only, as Kelp's default
# collation does.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/compare
mkdir -p "$out"
cli=$out/text_tool_cli
sources=(bench/cli/text_tool_cli.cpp core/base64.cpp core/line_filters.cpp core/search.cpp core/text_frames.cpp)
if [[ ! -x $cli ]] || [[ -n $(find "${sources[@]}" bench/text_tools_sample.h core/*.h -newer "$cli") ]]; then
  g++ -std=c++20 -O3 -DNDEBUG -Wall -Wextra -Wpedantic -Werror -I. "${sources[@]}" -o "$cli"
fi

export LC_ALL=C
# First-touch page faults are dear on this virtual machine; both sides get
# their heap in transparent huge pages, so neither is timed on the faults.
export GLIBC_TUNABLES=glibc.malloc.hugetlb=1
prose=$out/prose.txt
"$cli" prose "$prose"
base64 -w0 "$prose" >"$out/prose.b64"

best_of_three() {  # prints the least processor time (user + system) of a command, in seconds
  python3 - "$@" <<'PY'
import resource, subprocess, sys
times = []
for _ in range(3):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    times.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
print(f"{min(times):.4f}")
PY
}

same_output() { cmp -s "$1" "$2" && echo same || echo differs; }

printf '%-15s %-22s %9s %9s %7s  %s\n' job peer kelp_cpu peer_cpu ratio output
compare() {  # job, Kelp tool and arguments, peer command (reads $in, writes $peer_out)
  local job=$1 tool=$2 in=$3 peer=$4
  shift 4
  local kelp_out=$out/$job.kelp peer_out=$out/$job.peer
  local kelp_s peer_s
  kelp_s=$(best_of_three "$cli" "$tool" "$in" "$kelp_out" "$@")
  peer_s=$(best_of_three bash -c "$peer <'$in' >'$peer_out'")
  printf '%-15s %-22s %9.3f %9.3f %7.2f  %s\n' "$job" "$peer" "$kelp_s" "$peer_s" \
    "$(awk -v k="$kelp_s" -v p="$peer_s" 'BEGIN { print p / k }')" "$(same_output "$kelp_out" "$peer_out")"
}

compare tabs-to-spaces expand "$prose" "expand"
compare spaces-to-tabs unexpand "$prose" "unexpand -a"
compare sort-lines sort "$prose" "sort -f"
compare upper-case upper "$prose" "tr a-z A-Z"
compare lower-case lower "$prose" "tr A-Z a-z"
compare base64-encode base64 "$prose" "base64 -w0"
compare base64-decode base64-decode "$out/prose.b64" "base64 -d"
compare replace-all replace "$prose" "sed s/the/THE/g" the THE
echo "input: $(stat -c %s "$prose") bytes; 'differs' where the peer's rules differ (unexpand"
echo "leaves a lone space before a TAB stop; sort orders equal-ignoring-case lines its own way)"
