#!/usr/bin/env bash
# The Windows build opens the file the user named, never a look-alike: names outside code
# page 932 (é, Korean, an emoji) reach it through the wide command line, while the code
# page would make é an e and the others "?". Each case runs the job and checks which files
# hold what; the look-alike is there beforehand, and must stay as it was.
#   check_windows_typed_paths.sh RUNNER
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
complain() { echo "FAIL: $*"; fail=1; }
table=$'R1\t1\t2\t0\tC1\r\n'
moved=$'R1\t11.000000\t2.000000\t0.000000\tC1\r\n'
holds() { [ -f "$1" ] && [ "$(od -c < "$1")" = "$(printf '%s' "$2" | od -c)" ]; }

# An OUTPUT named café_out.txt is made; cafe_out.txt, its look-alike, is left alone.
printf '%s' "$table" > cafe.txt
printf 'old\n' > cafe_out.txt
"$runner" offset cafe.txt café_out.txt 2,3,4,10,0,0 > /dev/null 2> err.txt || complain "offset to café_out.txt: $(cat err.txt)"
[ "$(cat cafe_out.txt)" = old ] || complain "cafe_out.txt was written instead of café_out.txt"
holds café_out.txt "$moved" || complain "café_out.txt does not hold the table"

# An INPUT café.txt that is not there fails; cafe.txt is not read for it.
rm -f café_out.txt
out=$("$runner" offset café.txt - 2,3,4,10,0,0 2> err.txt) && complain "offset café.txt (absent) exited 0"
[ -z "$out" ] || complain "offset café.txt (absent) wrote $out"

# Korean and emoji names, as INPUT and OUTPUT, in a numbered command's list, as turn's
# rules file and as --compare's table.
printf '%s' "$table" > 한국.txt
"$runner" offset 한국.txt 😀.txt 2,3,4,10,0,0 > /dev/null 2> err.txt || complain "offset 한국.txt 😀.txt: $(cat err.txt)"
holds 😀.txt "$moved" || complain "😀.txt does not hold the table"
"$runner" 2001 "한국.txt,선택.txt,1,R1" > /dev/null 2> err.txt || complain "2001 한국.txt: $(cat err.txt)"
holds 선택.txt "$table" || complain "선택.txt does not hold the selection"
printf 'C*\t90\n' > règles.txt
"$runner" turn 한국.txt tourné.txt 4,5,règles.txt > /dev/null 2> err.txt || complain "turn with règles.txt: $(cat err.txt)"
[ "$(cut -f4 tourné.txt 2>/dev/null)" = $'90.000000' ] || complain "tourné.txt was not turned by règles.txt"
"$runner" --compare=한국.txt plot 😀.txt 그림.svg 2,3,4 > /dev/null 2> err.txt || complain "plot --compare=한국.txt: $(cat err.txt)"
grep -q ' in grey</title>' 그림.svg 2>/dev/null || complain "그림.svg does not draw 한국.txt beside 😀.txt"
ls | grep -q placetab- && complain "a new file was left: $(ls)"
[ $fail -eq 0 ] && echo "names outside code page 932 open the files the user named"
exit $fail
