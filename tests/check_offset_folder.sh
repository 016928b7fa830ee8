#!/usr/bin/env bash
# The README's many-files example: every table of a folder offset in parallel, each result
# the same as the job run alone; one bad table makes the whole run fail.
#   check_offset_folder.sh PLACETAB SOURCE_DIR
set -u
export PLACETAB=$1
script=$2/examples/offset_folder.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
complain() { echo "FAIL: $*"; status=1; }

mkdir "$work/tables"
for i in $(seq 1 40); do
    printf 'P%d\tBASE\t%d.5\t-%d\t%d\tok\n' "$i" "$i" "$i" "$((i * 7 % 360))" >"$work/tables/t$i.txt"
done
sh "$script" "$work/tables" "$work/moved" 3,4,5,100.0,200.0,90.0 || complain "run failed"
for i in $(seq 1 40); do
    "$PLACETAB" offset "$work/tables/t$i.txt" "$work/alone.txt" 3,4,5,100.0,200.0,90.0
    cmp -s "$work/alone.txt" "$work/moved/t$i.txt" || complain "t$i.txt differs"
done

# A job whose output cannot be written (a folder stands in its place) fails the run.
mkdir -p "$work/moved2/t7.txt"
sh "$script" "$work/tables" "$work/moved2" 3,4,5,100.0,200.0,90.0 2>"$work/err"
[ $? -eq 123 ] || complain "a failing job did not fail the run with 123"
grep -q "t7.txt: is a folder" "$work/err" || complain "no diagnostic for the failing job"
[ $status -eq 0 ] && echo "40 tables offset in parallel, each as alone"
exit $status
