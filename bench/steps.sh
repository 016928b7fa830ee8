#!/usr/bin/env bash
# write, join and the designator checks against one offset on the benchmark table: write
# in the house's shape, join with a BOM of 10,000 designators, offset with --ref. Times
# each RUNS times, interleaved, and prints medians, the ratios to one offset (the goals:
# write at most 1.2x, join at most 1.3x, on all cores) and each one's peak memory.
# Usage: bash bench/steps.sh [LINES]   (needs python3; GNU time for the peak memory)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh "$@"
cd "$work"
python3 - <<'PY'
with open("bom.csv", "w") as f:
    f.write("Ref,Value,Part No,Qty\n")
    for i in range(10000):
        f.write("P%07d,%dk,C%06d,1\n" % (i * 200, i % 100, i))
PY
python3 - "$bin" "${RUNS:-7}" <<'PY'
import statistics, subprocess, sys, time
bin, runs = sys.argv[1], int(sys.argv[2])
jobs = {
    "offset": [bin, "offset", "table.txt", "out.txt", "4,5,6,100,200,0"],
    "offset --ref 1": [bin, "--ref", "1", "offset", "table.txt", "out.txt", "4,5,6,100,200,0"],
    "write jlc": [bin, "write", "table.txt", "w.csv", "jlc,1,4,5,6,3"],
    "join, a BOM of 10,000": [bin, "join", "table.txt", "j.txt", "1,bom.csv,1"],
    "cat": ["sh", "-c", "cat table.txt > cat.txt"],
}
times = {name: [] for name in jobs}
for _ in range(runs):
    for name, argv in jobs.items():
        start = time.perf_counter()
        subprocess.run(argv, stderr=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        times[name].append(time.perf_counter() - start)
median = {name: statistics.median(t) for name, t in times.items()}
print("| job | median ms | / offset | / cat | peak RSS KiB |")
print("|---|---|---|---|---|")
for name, argv in jobs.items():
    rss = "-"
    try:
        run = subprocess.run(["/usr/bin/time", "-v"] + argv, capture_output=True, text=True)
        rss = next(l.split(": ")[1] for l in run.stderr.splitlines() if "Maximum resident" in l)
    except (OSError, StopIteration):
        pass
    print(f"| {name} | {median[name] * 1000:.0f} | {median[name] / median['offset']:.2f} | "
          f"{median[name] / median['cat']:.2f} | {rss} |")
PY
