#!/usr/bin/env bash
# Times Kelp's text tools against the standard command-line tools doing the
# same jobs on the same generated 25 MiB file: processor time (user + system,
# steadier than the wall clock on a shared machine), the best of three runs,
# of each whole process and of Kelp's tool alone. Kelp's driver streams
# blocks of whole lines as the peers do (bench/cli/text_tool_cli.cpp).
# A ratio above 1: Kelp is faster. The peers run in the C locale, where
# "sort -f" folds ASCII letters only, as Kelp's default collation does.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/compare
mkdir -p "$out"
scripts/build.sh bench >/dev/null
cli=build/bench/bench/text_tool_cli

export LC_ALL=C
# First-touch page faults are dear on this virtual machine; both sides get
# their heap in transparent huge pages, so neither is timed on the faults.
export GLIBC_TUNABLES=glibc.malloc.hugetlb=1
prose=$out/prose.txt
"$cli" prose "$prose" 2>/dev/null
base64 -w0 "$prose" >"$out/prose.b64"

best_of_three() {  # least processor time of a command, and of Kelp's tool alone as it tells
  python3 - "$@" <<'PY'
import re, resource, subprocess, sys
process, routine = [], []
for _ in range(3):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    run = subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    process.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    told = re.search(r"routine seconds: ([0-9.e-]+)", run.stderr)
    routine.append(float(told.group(1)) if told else float("nan"))
print(f"{min(process):.3f} {min(routine):.3f}")
PY
}

same_output() { cmp -s "$1" "$2" && echo same || echo differs; }

ratio() { awk -v peer="$1" -v kelp="$2" 'BEGIN { if (kelp > 0) printf "%.2f", peer / kelp; else print "-" }'; }

printf '%-15s %-16s %8s %8s %8s %7s %7s  %s\n' job peer peer_s kelp_s tool_s ratio tool_r output
compare() {  # job, Kelp's tool, input, peer command, then Kelp's extra arguments
  local job=$1 tool=$2 in=$3 peer=$4
  shift 4
  local kelp_out=$out/$job.kelp peer_out=$out/$job.peer kelp_s tool_s peer_s
  read -r kelp_s tool_s < <(best_of_three "$cli" "$tool" "$in" "$kelp_out" "$@")
  read -r peer_s _ < <(best_of_three bash -c "$peer <'$in' >'$peer_out'")
  printf '%-15s %-16s %8.3f %8.3f %8.3f %7s %7s  %s\n' "$job" "$peer" "$peer_s" "$kelp_s" "$tool_s" \
    "$(ratio "$peer_s" "$kelp_s")" "$(ratio "$peer_s" "$tool_s")" "$(same_output "$kelp_out" "$peer_out")"
}

compare tabs-to-spaces expand "$prose" "expand"
compare spaces-to-tabs unexpand "$prose" "unexpand -a"
compare sort-lines sort "$prose" "sort -f"
compare upper-case upper "$prose" "tr a-z A-Z"
compare lower-case lower "$prose" "tr A-Z a-z"
compare base64-encode base64 "$prose" "base64 -w0"
compare base64-decode base64-decode "$out/prose.b64" "base64 -d"
compare replace-all replace "$prose" "sed s/the/THE/g" the THE
echo "input: $(stat -c %s "$prose") bytes. Seconds of processor time: the peer's process, Kelp's"
echo "process, Kelp's tool alone (without reading, writing and converting between file bytes"
echo "and the editor's UTF-16 text). ratio = peer_s / kelp_s, tool_r = peer_s / tool_s."
echo "'differs' where the peer's rules differ: unexpand leaves a lone space before a TAB stop;"
echo "sort orders lines that are equal but for case its own way."
