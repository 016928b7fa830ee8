#!/usr/bin/env bash
# cpack -G ZIP in the Windows build gives placetab-VERSION-win32.zip: the program and
# KELVO.DLL stripped, README.txt for its users, the example tables and job.bat, all texts
# with CR LF ends. The job runs under Wine from its own folder and from the one above;
# with a wrong argument count in it, it reports failure.
#   check_windows_zip.sh WINDOWS_BUILD_DIR VERSION WINE
set -u
build=$1 version=$2 wine=$3
status=0
complain() { echo "FAIL: $*"; status=1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G ZIP -B "$out" >"$out/cpack.log" 2>&1) ||
    { cat "$out/cpack.log"; echo "FAIL: cpack"; exit 1; }
zip="$out/placetab-$version-win32.zip"
[ -f "$zip" ] || { ls "$out"; echo "FAIL: no $zip"; exit 1; }
mkdir "$out/x" && (cd "$out/x" && cmake -E tar xf "$zip")
dir="$out/x/placetab-$version-win32"
[ "$(cd "$dir" && ls | sort | tr '\n' ' ')" = "KELVO.DLL LICENSE.txt README-ja.txt README.txt job.bat kelvo.def kelvo.h libkelvo.a placetab.exe points.csv points.txt positions.csv " ] ||
    complain "the zip holds: $(cd "$out/x" && find . -type f | sort | tr '\n' ' ')"
for binary in placetab.exe KELVO.DLL; do
    i686-w64-mingw32-objdump -h "$dir/$binary" | grep -q '\.debug' && complain "$binary has debug sections"
done
for text in README.txt README-ja.txt LICENSE.txt job.bat points.txt points.csv positions.csv kelvo.h kelvo.def; do
    lf=$(tr -cd '\n' <"$dir/$text" | wc -c)
    crlf=$(grep -c $'\r$' "$dir/$text")
    [ "$lf" -gt 0 ] && [ "$lf" -eq "$crlf" ] || complain "$text lines do not all end in CR LF"
done
# README.txt's folder list is the zip's.
listed=$(tr -d '\r' <"$dir/README.txt" | awk '/^What is in this folder/ { on = 1; next }
    on && /^  [^ ]/ { print $1 } on && /^Nothing/ { exit }' | sort | tr '\n' ' ')
[ "$listed" = "$(cd "$dir" && ls | sort | tr '\n' ' ')" ] ||
    complain "README.txt lists $listed; the zip holds $(cd "$dir" && ls | sort | tr '\n' ' ')"
# README-ja.txt is Shift-JIS, and lists the same folder.
iconv -f CP932 -t UTF-8 "$dir/README-ja.txt" >"$out/readme-ja.txt" 2>/dev/null ||
    complain "README-ja.txt is not Shift-JIS"
listed_ja=$(tr -d '\r' <"$out/readme-ja.txt" | awk '/^このフォルダーの内容/ { on = 1; next }
    on && /^  [^ ]/ { print $1 } on && /^インストール/ { exit }' | sort | tr '\n' ' ')
[ "$listed_ja" = "$(cd "$dir" && ls | sort | tr '\n' ' ')" ] ||
    complain "README-ja.txt lists $listed_ja; the zip holds $(cd "$dir" && ls | sort | tr '\n' ' ')"
# kelvo.h sends C programmers to README.txt: it says what each of the six calls does and
# how large a buffer each writes.
for text in fl_list_count fl_list_field fl_line_count fl_line_field fl_line_field_kind fl_count_rows \
            "holds 256" "holds 257" "holds 2025"; do
    grep -q -F "$text" "$dir/README.txt" || complain "README.txt does not say $text of KELVO.DLL"
done
# README.txt speaks to the zip's users: no build steps, no paths of the source tree.
long=$(tr -d '\r' <"$dir/README.txt" | awk 'length > 100' | head -n 3)
[ -z "$long" ] || complain "README.txt has lines over 100 characters: $long"
for developer_word in cmake tests/run.sh build-release examples/ offset_folder.sh; do
    grep -q -F "$developer_word" "$dir/README.txt" && complain "README.txt names $developer_word"
done

# The job as shipped, then with the offset parameters left out (a wrong argument count).
(cd "$dir" && "$wine" cmd /c job.bat >"$out/good.txt" 2>&1) || complain "the job failed: $(cat "$out/good.txt")"
grep -q "placement job done" "$out/good.txt" || complain "the job did not finish: $(cat "$out/good.txt")"
[ -s "$dir/arms.txt" ] || complain "the job wrote no arms.txt"
rm "$dir/arms.txt"
(cd "$dir/.." && "$wine" cmd /c "$(basename "$dir")\\job.bat" >"$out/parent.txt" 2>&1) ||
    complain "the job from the folder above failed: $(cat "$out/parent.txt")"
[ -s "$dir/arms.txt" ] || complain "the job from the folder above wrote no arms.txt"
sed 's/ 3,4,5,100.0,200.0,90.0//' "$dir/job.bat" >"$dir/bad.bat"
(cd "$dir" && "$wine" cmd /c bad.bat >"$out/bad.txt" 2>&1) && complain "the job with a wrong count succeeded"
grep -q "placement job failed" "$out/bad.txt" || complain "no failure reported: $(cat "$out/bad.txt")"

# A C program built from what the zip holds alone (kelvo.h, libkelvo.a) runs against its
# KELVO.DLL.
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir "$out/client"
if i686-w64-mingw32-gcc -O1 -static-libgcc -o "$out/client/client.exe" -I "$dir" \
        "$source_dir/tests/windows/kelvo_client.c" "$dir/libkelvo.a" 2>"$out/client.log"; then
    cp "$dir/KELVO.DLL" "$dir/points.txt" "$out/client/"
    (cd "$out/client" && "$wine" client.exe) >"$out/client.out" 2>&1 ||
        complain "a C program built from the zip's kelvo.h and libkelvo.a: $(cat "$out/client.out")"
else
    complain "kelvo_client.c does not build from the zip's kelvo.h and libkelvo.a: $(cat "$out/client.log")"
fi
[ $status -eq 0 ] && echo "$(basename "$zip"): files as expected; job.bat runs and reports the -1 failure; a C program builds from kelvo.h and libkelvo.a and runs"
exit $status
