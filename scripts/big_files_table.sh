#!/usr/bin/env bash
# The big-file figures side by side in one run under Wine, each beside its goal:
# opening 25 and 256 MiB against the floor (a plain program that reads the file
# whole, widens every byte and counts the line breaks) with the peak working
# set; a key typed in a 25 MiB line without breaks against a key in 1 KiB, words
# unwrapped and wrapped, and the memory such a line holds in sight; the own
# control beside the system's edit control on a 25 MiB document; each text
# tool as a whole process against its command-line peer. Figures, not a test: the machine is shared, so a figure near its goal
# may fall either side of it from run to run. The scripts' own output is kept
# in build/compare/big-files.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build/win64 --target win_tests kelp_editor >/dev/null
log=build/compare/big-files
mkdir -p "$log"
scripts/compare_open.sh 25 256 >"$log/open.txt"
KELP_COMPARE_ONE_LINE=1 scripts/compare_editor_controls.sh own >"$log/line.txt"
KELP_COMPARE_ONE_LINE=1 KELP_COMPARE_WRAP=1 scripts/compare_editor_controls.sh own >"$log/line-wrapped.txt"
scripts/compare_editor_controls.sh >"$log/controls.txt"
scripts/compare_text_tools.sh >"$log/tools.txt"

python3 - "$log" <<'PY'
import re, sys
log = sys.argv[1]
read = lambda name: open(f"{log}/{name}").read()

def open_figures(size):
    part = read("open.txt").split(f"== {size} MiB")[1].split("==")[0]
    floor = float(re.search(r"^floor\s+([\d.]+) s", part, re.M).group(1))
    kelp = re.search(r"^Kelp\s+([\d.]+) s .*\(([\d.]+)x", part, re.M)
    return floor, float(kelp.group(1)), float(kelp.group(2))

def control_row(name, label):
    line = re.search(rf"^{re.escape(label)}\s+([\d.]+)\s+([\d.]+)", read(name), re.M)
    return float(line.group(1)), float(line.group(2))

rows = []
def row(what, figure, goal, met):
    rows.append((what, figure, goal, "met" if met else "NOT MET"))

for size in (25, 256):
    floor, kelp, peak = open_figures(size)
    row(f"open {size} MiB / floor", f"{kelp:.2f} / {floor:.2f} s = {kelp / floor:.2f}x", "<= 1.5x", kelp / floor <= 1.5)
_, _, peak = open_figures(256)
row("peak working set opening 256 MiB", f"{peak:.2f}x its UTF-16 size", "<= 1.3x", peak <= 1.3)
for name, words in (("line.txt", "unwrapped"), ("line-wrapped.txt", "wrapped")):
    small, _ = control_row(name, "typed character, 1 KiB document (median)")
    big, _ = control_row(name, "typed character, 25 MiB document (median)")
    row(f"key in a 25 MiB line / in 1 KiB, {words}", f"{big:.2f} / {small:.2f} ms = {big / small:.2f}x", "<= 1.5x",
        big / small <= 1.5)
for name, words in (("line.txt", "unwrapped"), ("line-wrapped.txt", "wrapped")):
    held = re.search(r"own control holds after the first paint\s+([\d.]+).*UTF-16 size ([\d.]+)", read(name))
    ratio = float(held.group(1)) / float(held.group(2))
    row(f"memory held, a 25 MiB line in sight, {words}", f"{ratio:.2f}x its UTF-16 size", "<= 1.3x", ratio <= 1.3)
own, standard = control_row("controls.txt", "load: decode + WM_SETTEXT + paint")
row("open 25 MiB: own control / edit control", f"{own:.2f} / {standard:.2f} s", "faster", own < standard)
own, standard = control_row("controls.txt", "typed character, 25 MiB document (median)")
row("key in 25 MiB: own control / edit control", f"{own:.2f} / {standard:.2f} ms", "faster", own < standard)
for line in read("tools.txt").splitlines():
    tool = re.match(r"^(\S+)\s+(.+?)\s{2,}([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)", line)
    if tool:
        job, peer, ratio = tool.group(1), tool.group(2), float(tool.group(6))
        row(f"tool {job}, whole process, vs {peer}", f"{ratio:.2f}x the peer's speed", ">= 1.0x", ratio >= 1.0)

width = max(len(r[0]) for r in rows)
for what, figure, goal, verdict in rows:
    print(f"{what:<{width}}  {figure:<34} {goal:<8} {verdict}")
PY
