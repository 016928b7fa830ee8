#!/usr/bin/env bash
# KELVO.DLL's fixed interface both ways, under Wine:
# - kelvo_client.exe, written against the six fixed operations alone, runs its cases
#   against the shipped KELVO.DLL;
# - placetab.exe beside a KELVO.DLL of only the six gives, on tables whose fields fit the
#   fixed operations' buffers, the bytes it gives with the shipped library; "3001" then
#   says once that it can report nothing else.
#   check_windows_fixed_library.sh WINDOWS_BUILD_DIR SOURCE_DIR WINE
set -u
. "$(dirname "$0")/wine_fault.sh"
build=$1 source=$2 wine=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

mkdir "$work/client"
cp "$build/KELVO.DLL" "$build/kelvo_client.exe" "$source/examples/points.txt" "$work/client/"
(cd "$work/client" && "$wine" kelvo_client.exe) >"$work/client.out" 2>&1 ||
    { echo "FAIL: kelvo_client.exe: $(cat "$work/client.out")"; fail=1; }

# The tables: the examples, CR LF lines, a blank line mid-table, NUL bytes, Shift-JIS and
# UTF-8 cells, cells that are not numbers, short and long lines, many columns.
tables() {
    cp "$source/examples/points.txt" "$source/examples/points.csv" "$1/"
    printf 'k\t1.5\t-2\t90\r\nK\t10\t20\t350\r\n\r\nk\t1\t2\t3\r\n' >"$1/crlf.txt"
    printf 'k\t1\0z\t3\nk\tx\t2mm\t\nk\n\x83\x5c\t\xe8\xa1\xa8\t1\t2\t3\n' >"$1/mixed.txt"
    awk 'BEGIN { for (i = 0; i < 3000; i++) { line = (i % 3 ? "k" : "K");
                 for (c = 0; c < i % 40; c++) line = line "\t" (i * 7 + c) % 1000 / 7;
                 print line } }' >"$1/many.txt"
}
jobs=("offset points.txt out.txt 3,4,5,100.0,200.0,90.0" "rotation points.txt out.txt 3,4,5,0,0,90"
      "1001 points.csv,out.txt,;" "2001 points.txt,out.txt,2,ARM" "3001 points.txt,out.txt,2"
      "offset crlf.txt out.txt 2,3,4,1,1,1" "rotation mixed.txt out.txt 2,3,4,0,0,33"
      "2001 mixed.txt,out.txt,1,k" "3001 mixed.txt,out.txt,1" "1001 mixed.txt,out.txt,\x83"
      "offset many.txt out.txt 5,9,2,0.5,-0.5,0" "rotation many.txt out.txt 40,3,7,1,2,-45"
      "2001 many.txt,out.txt,1,K" "3001 many.txt,out.txt,3" "1001 many.txt,out.txt,9")
for side in full fixed; do
    mkdir "$work/$side"
    tables "$work/$side"
done
cp "$build/placetab.exe" "$build/KELVO.DLL" "$work/full/"
cp "$build/fixed/placetab.exe" "$build/fixed/KELVO.DLL" "$work/fixed/"
notice=$'placetab: KELVO.DLL: warning: it has only the six fixed operations, so 3001 reports no failure and no warning of its own\r'
for job in "${jobs[@]}"; do
    for side in full fixed; do
        (cd "$work/$side" && "$wine" placetab.exe $job >"$side.out" 2>"$side.err"; echo $? >"$side.status")
    done
    for part in out status; do
        cmp -s "$work/full/full.$part" "$work/fixed/fixed.$part" ||
            { echo "FAIL: $job: $part differs"; fail=1; }
    done
    cmp -s "$work/full/out.txt" "$work/fixed/out.txt" || { echo "FAIL: $job: out.txt differs"; fail=1; }
    if [ "${job%% *}" = 3001 ]; then
        [ "$(cat "$work/fixed/fixed.err")" = "$notice" ] ||
            { echo "FAIL: $job: stderr: $(cat -A "$work/fixed/fixed.err")"; fail=1; }
    else
        cmp -s "$work/full/full.err" "$work/fixed/fixed.err" || { echo "FAIL: $job: stderr differs"; fail=1; }
    fi
done
# A header line "3001" cannot leave out through the six alone: the job fails, and says so.
(cd "$work/fixed" && "$wine" placetab.exe --header 3001 points.txt,header.txt,2 >header.out 2>header.err
 echo $? >header.status)
[ "$(cat "$work/fixed/header.status")" = 1 ] || { echo "FAIL: --header 3001: status $(cat "$work/fixed/header.status")"; fail=1; }
[ "$(cat "$work/fixed/header.err")" = $'placetab: KELVO.DLL: it has only the six fixed operations, so 3001 cannot leave out a header line (--header)\r' ] ||
    { echo "FAIL: --header 3001: stderr: $(cat -A "$work/fixed/header.err")"; fail=1; }
[ ! -e "$work/fixed/header.txt" ] || { echo "FAIL: --header 3001 wrote its output"; fail=1; }
# An entry the six would cut at 255 bytes names another file: refused, one line, exit 1,
# nothing written; the same entry with the shipped library is taken whole. (A path of
# folders: no one name may be that long.)
folder=$(printf 'd%.0s' $(seq 100))
long="$folder/$folder/$folder/out.txt"
for side in full fixed; do mkdir -p "$work/$side/$folder/$folder/$folder"; done
for cut in "2001|points.txt,$long,2,ARM" "3001|points.txt,$long,2"; do
    word=${cut%%|*} list=${cut#*|}
    for side in full fixed; do
        (cd "$work/$side" && rm -f "$long" && "$wine" placetab.exe "$word" "$list" >cut.out 2>cut.err
         echo $? >cut.status)
    done
    [ "$(cat "$work/full/cut.status")" = 0 ] && [ -e "$work/full/$long" ] ||
        { echo "FAIL: $word, a 313-byte OUTPUT, shipped library: status $(cat "$work/full/cut.status")"; fail=1; }
    [ "$(cat "$work/fixed/cut.status")" = 1 ] ||
        { echo "FAIL: $word, a 313-byte OUTPUT: status $(cat "$work/fixed/cut.status")"; fail=1; }
    [ "$(cat "$work/fixed/cut.err")" = "placetab: ${list:0:77}...: entry 2 is longer than the 255 bytes that a KELVO.DLL of only the six fixed operations gives whole"$'\r' ] ||
        { echo "FAIL: $word, a 313-byte OUTPUT: stderr: $(cat -A "$work/fixed/cut.err")"; fail=1; }
    [ ! -s "$work/fixed/cut.out" ] || { echo "FAIL: $word: stdout: $(cat -A "$work/fixed/cut.out")"; fail=1; }
    [ -z "$(find "$work/fixed/$folder" -type f)" ] || { echo "FAIL: $word wrote a file"; fail=1; }
done
[ $fail -eq 0 ] && echo "kelvo_client.exe: ok; ${#jobs[@]} jobs alike with a KELVO.DLL of the fixed six"
[ $fail -eq 0 ] || wine_faults "$work"/*.out "$work"/*/*.err
exit $fail
