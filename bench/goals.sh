#!/usr/bin/env bash
# The speed goals, measured in one run beside the two probes: on 4 cores (taskset -c 0-3)
# offset, rotation, mirror, "1001", "2001" and "3001" against `cat IN > OUT` and `wc -l IN`,
# and offset on one core (taskset -c 0) against cat there. Every job RUNS times,
# interleaved, so that a machine that changes speed changes it for all of them alike;
# prints the median wall times, each ratio beside its goal, and the median CPU time (user
# and system) of each job, which is steadier than the wall time on a busy machine.
# Usage: bash bench/goals.sh [LINES]   (needs python3 and taskset; 4 cores or more)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh "$@"
cd "$work"
cp table.txt rows.txt  # each job reads a file of its own: none waits on another's cache
# and writes one of its own, which it replaces at each run as cat replaces cat.txt: one job
# never pays for removing another's output.
python3 - "$bin" "${RUNS:-11}" <<'PY'
import os, statistics, subprocess, sys, time
bin, runs = sys.argv[1], int(sys.argv[2])
four, one = ["taskset", "-c", "0-3"], ["taskset", "-c", "0"]
jobs = [  # name, argv, probe it is measured against, goal
    ("cat, 4 cores", four + ["sh", "-c", "cat table.txt > cat.txt"], None, None),
    ("wc -l, 4 cores", four + ["wc", "-l", "table.txt"], None, None),
    ("offset", four + [bin, "offset", "table.txt", "offset.txt", "4,5,6,100,200,0"], "cat, 4 cores", 1.3),
    ("rotation", four + [bin, "rotation", "table.txt", "rotation.txt", "4,5,6,0,0,33"], "cat, 4 cores", 1.3),
    ("mirror", four + [bin, "mirror", "table.txt", "mirror.txt", "4,5,6,100,0,0"], "cat, 4 cores", 1.3),
    ("1001", four + [bin, "1001", "table.txt,1001.txt,;"], "cat, 4 cores", 1.1),
    ("2001", four + [bin, "2001", "table.txt,2001.txt,2,arm"], "cat, 4 cores", 0.8),
    ("3001", four + [bin, "3001", "table.txt,3001.txt,2"], "wc -l, 4 cores", 2.0),
    ("cat, 1 core", one + ["sh", "-c", "cat rows.txt > cat1.txt"], None, None),
    ("offset, 1 core", one + [bin, "offset", "rows.txt", "out1.txt", "4,5,6,100,200,0"], "cat, 1 core", 2.5),
]
wall = {name: [] for name, *_ in jobs}
cpu = {name: [] for name, *_ in jobs}
for _ in range(runs):
    for name, argv, *_ in jobs:
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
        wall[name].append(time.perf_counter() - start)
        cpu[name].append(usage.ru_utime + usage.ru_stime)
median = {name: statistics.median(t) for name, t in wall.items()}
print(f"{os.cpu_count()} cores; {runs} runs each, interleaved\n")
print("| job | median ms | CPU ms | against | ratio | goal |")
print("|---|---|---|---|---|---|")
for name, _, probe, goal in jobs:
    ratio = f"{median[name] / median[probe]:.2f}" if probe else "-"
    print(f"| {name} | {median[name] * 1000:.0f} | {statistics.median(cpu[name]) * 1000:.0f} | "
          f"{probe or '-'} | {ratio} | {goal or '-'} |")
PY
