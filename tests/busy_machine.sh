#!/usr/bin/env bash
# Runs a command on a busy machine, as CI's may be: every core kept at work by a spinner
# of its own, and GIB GiB of memory taken and touched by another process, for as long as
# the command runs. Prints the command's time and exits with its status.
#   busy_machine.sh GIB COMMAND...
set -u
gib=$1
shift
pids=()
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    pids+=($!)
done
python3 -c "
import time
held = bytearray($gib << 30)
for i in range(0, len(held), 4096):
    held[i] = 1
time.sleep(1 << 30)
" &
pids+=($!)
trap 'kill "${pids[@]}" 2>/dev/null' EXIT
start=$(date +%s)
"$@"
status=$?
echo "busy_machine: status $status after $(( $(date +%s) - start )) s: $*"
exit $status
