#!/usr/bin/env bash
# plot beside offset on the benchmark table (2,000,000 lines by default): time (hyperfine)
# and peak memory (/usr/bin/time), and the picture's size. Then the limit of points drawn
# one by one: how long Chromium headless takes to render pictures of 50,000 to 200,000
# points drawn each (the program draws each up to 40,000, fewer where they crowd), beside an empty page.
# Usage: bash bench/plot.sh [LINES]   (needs hyperfine and GNU time; chromium for the last)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh "$@"
cd "$work"

hyperfine -w 1 -r 5 -N -n offset "$bin offset table.txt out.txt 4,5,6,100,200,0" \
    -n plot "$bin plot table.txt out.svg 4,5,6" \
    -n plot-color-by "$bin --color-by 3 plot table.txt out.svg 4,5,6"
for job in "offset table.txt out.txt 4,5,6,100,200,0" "plot table.txt out.svg 4,5,6" \
           "--color-by 3 plot table.txt out.svg 4,5,6"; do
    /usr/bin/time -f "${job%% *}: %M KB peak" "$bin" $job
done
echo "density picture: $(wc -c < out.svg) bytes"

command -v chromium > /dev/null || { echo "no chromium: render times not measured"; exit 0; }
render() {
    local start end
    start=$(date +%s%N)
    timeout 120 chromium --headless --no-sandbox --disable-gpu --screenshot="$work/shot.png" \
        --window-size=900,900 "file://$1" > /dev/null 2>&1
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}
echo "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>" > empty.svg
echo "chromium, an empty picture: $(render "$work/empty.svg") ms"
for points in 20000 40000 100000; do
    # Drawn each, as the program would if its limit were higher: the same elements.
    head -n "$points" table.txt > part.txt
    "$bin" plot part.txt part.svg 4,5,6 2> /dev/null
    if grep -q 'density' part.svg; then
        python3 - "$work/part.svg" "$points" <<'PY'
import sys
# Above the limit the program draws density; for the measure, the same dots drawn each.
path, n = sys.argv[1], int(sys.argv[2])
lines = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"900\" height=\"900\">",
         "<path fill=\"none\" stroke=\"#d03020\" stroke-width=\"1.5\" d=\""]
lines += [f"M{(i * 7919) % 800 + 50}.25 {(i * 104729) % 800 + 50}.75l12.00 0.00" for i in range(n)]
lines += ["\"/>", "<g fill=\"#1f5fbf\">"]
lines += [f"<circle cx=\"{(i * 7919) % 800 + 50}.25\" cy=\"{(i * 104729) % 800 + 50}.75\" r=\"3.00\"/>"
          for i in range(n)]
lines += ["</g>", "</svg>"]
open(path, "w").write("\r\n".join(lines) + "\r\n")
PY
    fi
    echo "chromium, $points points drawn each ($(wc -c < part.svg) bytes): $(render "$work/part.svg") ms"
done
