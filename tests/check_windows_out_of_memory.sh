#!/usr/bin/env bash
# The 32-bit build given a line larger than its address space: exit 1 and one diagnostic,
# not std::terminate. The 5 GB input is a sparse file, so it costs no disk.
#   check_windows_out_of_memory.sh RUNNER
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
truncate -s 5G big.txt
"$runner" 2001 big.txt,out.txt,1,x >out 2>err
status=$?
fail=0
[ $status -eq 1 ] || { echo "FAIL: exit status $status"; fail=1; }
[ "$(cat err)" = $'placetab: big.txt: line 1 does not fit in memory\r' ] ||
    { echo "FAIL: stderr: $(cat -A err)"; fail=1; }
[ "$(cat out)" = $'[2001] : Select Sidet\r' ] || { echo "FAIL: stdout: $(cat -A out)"; fail=1; }
[ $fail -eq 0 ] && echo "a 5 GB line: exit 1, one diagnostic"
exit $fail
