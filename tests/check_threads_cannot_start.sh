#!/usr/bin/env bash
# Where no thread can start (a process limit of 1, as an unprivileged user), a table big
# enough for the parallel pass is done on one thread, with the bytes and warnings of a
# one-core run. Needs root, to run the jobs as nobody.
#   check_threads_cannot_start.sh PLACETAB
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 777 "$work"
python3 "$(dirname "$0")/../bench/make_table.py" "$work/table.txt" 200000 >/dev/null
chmod 644 "$work/table.txt"
cd "$work"
fail=0
for job in "offset table.txt out.txt 4,5,6,100,200,0" "1001 table.txt,out.txt,;" \
           "2001 table.txt,out.txt,3,TOP" "3001 table.txt,out.txt,2"; do
    taskset -c 0 "$bin" $job >one.out 2>one.err
    mv out.txt one.txt
    setpriv --reuid=nobody --regid=nogroup --clear-groups prlimit --nproc=1 \
        "$bin" $job >limited.out 2>limited.err
    status=$?
    [ $status -eq 0 ] || { echo "FAIL: $job: status $status: $(cat limited.err)"; fail=1; }
    cmp -s one.txt out.txt || { echo "FAIL: $job: the output differs"; fail=1; }
    cmp -s one.err limited.err || { echo "FAIL: $job: stderr differs: $(cat limited.err)"; fail=1; }
    cmp -s one.out limited.out || { echo "FAIL: $job: stdout differs"; fail=1; }
    rm -f out.txt one.txt
done
[ $fail -eq 0 ] && echo "no thread could start: every job as on one core"
exit $fail
