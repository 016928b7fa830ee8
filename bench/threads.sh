#!/usr/bin/env bash
# Each command on the benchmark table with the process limited to 1, 2, 4 and 8 cores
# (taskset), beside cat IN > OUT and wc -l IN under the same limit; then peak memory at 8.
# Usage: bash bench/threads.sh [LINES]   (needs hyperfine, taskset and GNU time)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh "$@"
cd "$work"
names=(offset rotation 1001 2001 3001)
args=("offset table.txt out.txt 4,5,6,100,200,0" "rotation table.txt out.txt 4,5,6,0,0,33"
      "1001 table.txt,out.txt,;" "2001 table.txt,out.txt,2,arm" "3001 table.txt,out.txt,2")
echo "| cores | cat ms | wc -l ms | offset | rotation | 1001 | 2001 | 3001 |"
echo "|---|---|---|---|---|---|---|---|"
for n in 1 2 4 8; do
    cpus=0-$((n - 1))
    cmds=(-n cat "taskset -c $cpus sh -c 'cat table.txt > cat.txt'" -n wc "taskset -c $cpus wc -l table.txt")
    for i in "${!names[@]}"; do
        cmds+=(-n "${names[$i]}" "taskset -c $cpus $bin ${args[$i]}")
    done
    hyperfine --warmup 2 --runs "${RUNS:-10}" --export-json "threads-$n.json" "${cmds[@]}" >/dev/null 2>&1
    python3 - "$n" <<'PY'
import json, sys
n = sys.argv[1]
t = {r["command"]: r["mean"] * 1000 for r in json.load(open(f"threads-{n}.json"))["results"]}
cat, wc = t["cat"], t["wc"]
row = [f"{t[c]:.0f} ({t[c] / (wc if c == '3001' else cat):.2f}x)" for c in ["offset", "rotation", "1001", "2001", "3001"]]
print(f"| {n} | {cat:.0f} | {wc:.0f} | " + " | ".join(row) + " |")
PY
done
echo
echo "Peak resident size at 8 cores (KiB):"
for i in "${!names[@]}"; do
    printf '%s %s\n' "${names[$i]}" "$(/usr/bin/time -v taskset -c 0-7 $bin ${args[$i]} 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }')"
done
