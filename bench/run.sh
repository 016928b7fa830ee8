#!/usr/bin/env bash
# Whole-program benchmark: builds placetab (Release), makes the 2,000,000-line table from a
# fixed seed, then times each command beside mawk doing the same job and beside the two
# probes (cat IN > OUT, wc -l IN) with hyperfine, and reads peak memory with
# /usr/bin/time -v. Prints MB/s, the ratios and the memory as a Markdown table.
# Usage: bash bench/run.sh [LINES]   (needs hyperfine, mawk and GNU time)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh "$@"
cd "$work"

# The same jobs in mawk: CR dropped, the first empty line ends the table, CR LF out.
read -r -d '' awk_offset <<'AWK' || true
BEGIN { FS = OFS = "\t" }
{ sub(/\r$/, ""); if ($0 == "") exit
  $4 = sprintf("%f", $4 + 100); $5 = sprintf("%f", $5 + 200); $6 = sprintf("%f", $6)
  printf "%s\r\n", $0 }
AWK
read -r -d '' awk_rotation <<'AWK' || true
BEGIN { FS = OFS = "\t"; t = (33 * 3.141592653589793) * (1 / 180); c = cos(t); s = sin(t) }
{ sub(/\r$/, ""); if ($0 == "") exit
  x = $4; y = $5; a = $6 + 33; while (a >= 360) a -= 360; while (a < 0) a += 360
  $4 = sprintf("%f", c * x - s * y); $5 = sprintf("%f", s * x + c * y); $6 = sprintf("%f", a)
  printf "%s\r\n", $0 }
AWK
read -r -d '' awk_convert <<'AWK' || true
{ sub(/\r$/, ""); if ($0 == "") exit; gsub(/;/, "\t"); gsub(/ /, ""); gsub(/,/, "\t"); printf "%s\r\n", $0 }
AWK
read -r -d '' awk_select <<'AWK' || true
BEGIN { FS = "\t" }
{ sub(/\r$/, ""); if ($0 == "") exit; if (tolower($2) == "arm") printf "%s\r\n", $0 }
AWK
read -r -d '' awk_count <<'AWK' || true
BEGIN { FS = "\t" }
{ sub(/\r$/, ""); if ($0 == "") exit; k = tolower($2)
  if (!(k in n)) { order[++kinds] = k; first[k] = $2 }; n[k]++ }
END { for (i = 1; i <= kinds; i++) printf "%s\t%d\r\n", first[order[i]], n[order[i]] }
AWK

names=(offset rotation 1001 2001 3001)
ours=("$bin offset table.txt out.txt 4,5,6,100,200,0"
      "$bin rotation table.txt out.txt 4,5,6,0,0,33"
      "$bin 1001 table.txt,out.txt,;"
      "$bin 2001 table.txt,out.txt,2,arm"
      "$bin 3001 table.txt,out.txt,2")
awks=("$awk_offset" "$awk_rotation" "$awk_convert" "$awk_select" "$awk_count")

# Each of ours must give the bytes its mawk twin gives, or the comparison means nothing.
for i in "${!names[@]}"; do
    ${ours[$i]} > /dev/null
    mawk "${awks[$i]}" table.txt > awk.txt
    cmp -s out.txt awk.txt || echo "warning: ${names[$i]} and its mawk job differ" >&2
done

cmds=()
for i in "${!names[@]}"; do
    printf '%s\n' "${awks[$i]}" > "awk_${names[$i]}.awk"
    cmds+=(-n "placetab ${names[$i]}" "${ours[$i]}")
    cmds+=(-n "awk ${names[$i]}" "mawk -f awk_${names[$i]}.awk table.txt > awk.txt")
done
cmds+=(-n cat "cat table.txt > cat.txt" -n wc "wc -l table.txt")
hyperfine --warmup 2 --runs "${RUNS:-10}" --export-json times.json "${cmds[@]}" > hyperfine.log 2>&1

memory=()
for i in "${!names[@]}"; do
    memory+=("$(/usr/bin/time -v ${ours[$i]} 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }')")
done
python3 - "$table" "${names[*]}" "${memory[*]}" <<'PY'
import json, os, sys
size = os.path.getsize(sys.argv[1])
names = sys.argv[2].split()
memory = sys.argv[3].split()
times = {r["command"]: r["mean"] for r in json.load(open("times.json"))["results"]}
cat, wc = times["cat"], times["wc"]
print(f"table: {size / 1e6:.1f} MB; cat IN > OUT {cat * 1000:.0f} ms ({size / cat / 1e6:.0f} MB/s); "
      f"wc -l {wc * 1000:.0f} ms ({size / wc / 1e6:.0f} MB/s)\n")
print("| command | placetab ms | MB/s | mawk ms | x faster than mawk | / cat | / wc -l | peak RSS KiB |")
print("|---|---|---|---|---|---|---|---|")
for name, rss in zip(names, memory):
    ours = times[f"placetab {name}"]
    theirs = times[f"awk {name}"]
    print(f"| {name} | {ours * 1000:.0f} | {size / ours / 1e6:.0f} | {theirs * 1000:.0f} | "
          f"{theirs / ours:.1f} | {ours / cat:.2f} | {ours / wc:.2f} | {rss} |")
PY
