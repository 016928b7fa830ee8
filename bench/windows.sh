#!/usr/bin/env bash
# The Windows build beside the Linux build on the benchmark table: user + system time of
# each command on one core (medians of RUNS interleaved rounds; both then run one thread),
# Wine's own start (an empty console program) subtracted; the wall time on all cores (best
# of RUNS); then the start-up of a 50-line job beside cat and beside the empty program.
# Usage: bash bench/windows.sh [LINES]   (needs a build with the Windows build in
# build/windows, wine, hyperfine and GNU time)
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-2000000}
work=${BENCH_DIR:-/tmp/placetab-bench}
mkdir -p "$work"
linux=$PWD/build/placetab
windows=$PWD/build/windows/placetab.exe
table=$work/table.txt
[ -f "$table.$lines" ] || { python3 bench/make_table.py "$table" "$lines"; touch "$table.$lines"; }
export WINEPREFIX=$PWD/build/wineprefix WINEDEBUG=-all
wineserver -p 60 || true  # one server for all runs, as a desktop session has
cd "$work"
printf 'int main(void) { return 0; }\n' >empty.c
i686-w64-mingw32-gcc -O2 empty.c -o empty.exe

# Best wall seconds of RUNS runs of a command, all cores allowed.
wall() {
    local best=999
    for _ in $(seq "${RUNS:-5}"); do
        /usr/bin/time -f '%e' -o wall.txt "$@" >/dev/null 2>&1
        best=$(awk -v b="$best" '{ print ($1 < b ? $1 : b) }' wall.txt)
    done
    echo "$best"
}

names=(offset rotation 1001 2001 3001)
args=("offset table.txt out.txt 4,5,6,100,200,0" "rotation table.txt out.txt 4,5,6,0,0,33"
      "1001 table.txt,out.txt,;" "2001 table.txt,out.txt,2,arm" "3001 table.txt,out.txt,2")
# On one core (so both builds run one thread): user + system time of the two builds run
# one after the other, RUNS times, with Wine's own start (an empty console program) taken
# each round; the median of the rounds' ratios, as the machine's speed moves between them.
python3 - "$linux" "$windows" "${RUNS:-5}" "${args[@]}" >cores.txt <<'PY'
import os, statistics, subprocess, sys
linux, windows, runs, commands = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
def cpu(argv):
    # Each build writes a new file: Wine's server makes the rename over an old one, and
    # its time would count for the Linux build only.
    if os.path.exists("out.txt"):
        os.unlink("out.txt")
    child = subprocess.Popen(["taskset", "-c", "0"] + argv, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime
starts, rounds = [], {c: [] for c in commands}
for _ in range(runs):
    start = cpu(["wine", "./empty.exe"])
    starts.append(start)
    for c in commands:
        l, w = cpu([linux] + c.split()), cpu(["wine", windows] + c.split())
        rounds[c].append((l, w - start))
print(f"{statistics.median(starts):.3f}")
for c in commands:
    l = statistics.median(r[0] for r in rounds[c])
    w = statistics.median(r[1] for r in rounds[c])
    print(f"{l:.3f} {w:.3f} {statistics.median(r[1] / r[0] for r in rounds[c]):.2f}")
PY
echo "table: $(($(stat -c %s table.txt) / 1000000)) MB, $lines lines; Wine's own start: $(head -1 cores.txt)s of CPU"
echo
echo "| command | one core: Linux CPU s | Windows CPU s | Windows / Linux | all cores: Linux wall s | Windows wall s |"
echo "|---|---|---|---|---|---|"
for i in "${!names[@]}"; do
    read -r l w ratio < <(sed -n "$((i + 2))p" cores.txt)
    lw=$(wall $linux ${args[$i]})
    ww=$(wall wine "$windows" ${args[$i]})
    echo "| ${names[$i]} | $l | $w | $ratio | $lw | $ww |"
done

head -50 table.txt >t50.txt
hyperfine -N --warmup 10 --runs "${START_RUNS:-200}" --export-json start.json \
    "$linux offset t50.txt out.txt 4,5,6,100,200,0" "cat t50.txt" \
    "wine $windows offset t50.txt out.txt 4,5,6,100,200,0" "wine ./empty.exe" >start.log 2>&1
python3 - <<'PY'
import json
r = [x["mean"] * 1000 for x in json.load(open("start.json"))["results"]]
print(f"\n50-line offset job: Linux {r[0]:.2f} ms against cat {r[1]:.2f} ms ({r[0] / r[1]:.2f}x); "
      f"under Wine {r[2]:.1f} ms against an empty console program {r[3]:.1f} ms ({r[2] / r[3]:.2f}x)")
PY
