#!/usr/bin/env bash
# The 32-bit build given a line larger than its address space: exit 1 and one diagnostic,
# not std::terminate. The 3 GiB line comes through a FIFO, so it costs no disk. A 5 GB
# file of NUL bytes (sparse) is an empty table: its first line starts with a NUL, and its
# tail is neither stored nor read past the look at what follows. (Not "nul.txt": that
# names the NUL device on Windows.)
#   check_windows_out_of_memory.sh RUNNER
set -u
. "$(dirname "$0")/wine_fault.sh"
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0

# Feeds line.fifo from the command given. This script holds the FIFO open the while, so
# the program never finds it without a writer (Wine opens it without waiting for one, and
# would read that as its end); the program ends at an empty line, or fails, not at the
# FIFO's end. end_fifo lets the writer go.
feed_fifo() {
    rm -f line.fifo && mkfifo line.fifo
    exec 3<>line.fifo
    (exec 3>&- >line.fifo; "$@") &
}
end_fifo() {
    exec 3>&-
    wait
}
long_cell() { printf 'k\t'; head -c "$1" /dev/zero | tr '\0' x; printf '\nk\n\n'; }

feed_fifo sh -c "head -c 3G /dev/zero | tr '\\0' x"
"$runner" 2001 line.fifo,out.txt,1,x >out 2>err
status=$?
end_fifo
[ $status -eq 1 ] || { echo "FAIL: exit status $status"; fail=1; }
[ "$(cat err)" = $'placetab: line.fifo: line 1 does not fit in memory\r' ] ||
    { echo "FAIL: stderr: $(cat -A err)"; fail=1; }
[ "$(cat out)" = $'[2001] : Select Sidet\r' ] || { echo "FAIL: stdout: $(cat -A out)"; fail=1; }

# The longest line the README promises the 32-bit build: 480 MiB in one cell, on one
# thread (a FIFO) and on all (a file).
feed_fifo long_cell 480M
"$runner" 2001 line.fifo,out.txt,1,k >out 2>err
status=$?
end_fifo
ends=$'placetab: line.fifo: warning: line 3 is empty and ends the table; any lines after it were not read\r'
[ $status -eq 0 ] && [ "$(cat err)" = "$ends" ] && [ "$(wc -l <out.txt)" -eq 2 ] ||
    { echo "FAIL: a 480 MiB line through a FIFO: status $status, $(cat err)"; fail=1; }
(printf 'k\t'; head -c 480M /dev/zero | tr '\0' x; printf '\nk\n'; seq 100000 | sed 's/^/k\t/') >long.txt
"$runner" 2001 long.txt,out.txt,1,k >out 2>err
status=$?
[ $status -eq 0 ] && [ ! -s err ] && [ "$(wc -l <out.txt)" -eq 100002 ] ||
    { echo "FAIL: a 480 MiB line in a file: status $status, $(cat err)"; fail=1; }
rm -f long.txt out.txt

truncate -s 5G zeros.txt
"$runner" 2001 zeros.txt,out.txt,1,x >out 2>err
status=$?
[ $status -eq 0 ] || { echo "FAIL: file of NULs: exit status $status"; fail=1; }
want=$'placetab: zeros.txt: warning: line 1 is empty and ends the table; any lines after it were not read\r\nplacetab: zeros.txt: warning: a line holds a NUL byte and was cut there: line 1\r'
[ "$(cat err)" = "$want" ] || { echo "FAIL: file of NULs: stderr: $(cat -A err)"; fail=1; }
[ -f out.txt ] && [ ! -s out.txt ] || { echo "FAIL: file of NULs: out.txt is not empty"; fail=1; }

[ $fail -eq 0 ] && echo "a 3 GiB line: exit 1, one diagnostic; 480 MiB lines held; a 5 GB file of NULs: an empty table"
[ $fail -eq 0 ] || wine_faults "$work"/err
exit $fail
