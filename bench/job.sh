#!/usr/bin/env bash
# A job of four steps against one offset and against the same four commands on files of
# their own: offset, mirror of the BOT rows, turn by rules, a 1x1 panel. Checks the job
# gives the chain's bytes, then times each RUNS times, interleaved, and prints medians and
# the job's ratio to one offset (the goal: at most 1.3x on all cores).
# Usage: bash bench/job.sh [LINES]   (needs python3; GNU time for the peak memory)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh "$@"
cd "$work"
printf 'ARM\t90\nPAD*\t-90\n*\t0\n' > rules.txt
cat > bench.job <<'JOB'
offset 4,5,6,100,200,0
--where 3=BOT mirror 4,5,6,0,0,0
turn 6,2,rules.txt
panel 4,5,1,1,1,0,0
JOB
chain="$bin offset table.txt s1.txt 4,5,6,100,200,0 && $bin --where 3=BOT mirror s1.txt s2.txt 4,5,6,0,0,0 && $bin turn s2.txt s3.txt 6,2,rules.txt && $bin panel s3.txt s4.txt 4,5,1,1,1,0,0"
$bin job bench.job table.txt job.txt 2>/dev/null
sh -c "$chain" 2>/dev/null
cmp -s job.txt s4.txt || echo "warning: the job and its chain of commands differ" >&2
python3 - "$bin" "$chain" "${RUNS:-7}" <<'PY'
import statistics, subprocess, sys, time
bin, chain, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
jobs = {
    "offset": [bin, "offset", "table.txt", "out.txt", "4,5,6,100,200,0"],
    "job of 4 steps": [bin, "job", "bench.job", "table.txt", "job.txt"],
    "4 commands": ["sh", "-c", chain],
    "cat": ["sh", "-c", "cat table.txt > cat.txt"],
}
times = {name: [] for name in jobs}
for _ in range(runs):
    for name, argv in jobs.items():
        start = time.perf_counter()
        subprocess.run(argv, check=True, stderr=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        times[name].append(time.perf_counter() - start)
median = {name: statistics.median(t) for name, t in times.items()}
print("| job | median ms | / offset | / cat |")
print("|---|---|---|---|")
for name in jobs:
    print(f"| {name} | {median[name] * 1000:.0f} | {median[name] / median['offset']:.2f} | "
          f"{median[name] / median['cat']:.2f} |")
PY
if [ -x /usr/bin/time ]; then
    rss=$(/usr/bin/time -v "$bin" job bench.job table.txt job.txt 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }')
    echo "job peak RSS: $rss KiB"
fi
