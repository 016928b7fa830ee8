#!/usr/bin/env bash
# On a console of code page 932 (Wine's, in a terminal that tmux keeps), the Windows
# build's Japanese messages, its parameter rejection and --help show as Japanese, not as
# mojibake: the screen is read back and checked. Then Ctrl-C typed at a job that waits for
# its input: it fails (Windows' 0xC000013A, whose low byte 58 a Unix shell sees), its new
# file is gone and OUTPUT is as it was.
#   check_windows_console.sh RUNNER
set -u
runner=$1
command -v tmux >/dev/null || { echo "tmux is not installed: the console is not tried"; exit 77; }
work=$(mktemp -d)
session="placetab-console-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
# The runner is a console program's start: its streams are the terminal's.
cat >jobs.sh <<JOBS
PLACETAB_LANG=ja "$runner" offset nosuch.txt out.txt 1,2,3,0,0,0
PLACETAB_LANG=ja "$runner" offset a b 1,2
PLACETAB_LANG=ja "$runner" --help | head -n 3 >/dev/null
PLACETAB_LANG=ja "$runner" help offset
echo jobs-done
sleep 60
JOBS
tmux new-session -d -s "$session" -x 220 -y 60 "bash jobs.sh"
for _ in $(seq 1 60); do
    tmux capture-pane -p -t "$session" -S -200 >screen.txt
    grep -q jobs-done screen.txt && break
    sleep 1
done
fail=0
for want in "placetab: nosuch.txt: ファイルまたはフォルダーがありません" \
            "パラメーターが違います。[column_x=dx,column_y=dy,column_a=da]" \
            "配置パラメーターにはカンマ区切りで 6 つのフィールドが必要です" \
            "x に dx、y に dy を足します"; do
    grep -qF "$want" screen.txt || { echo "FAIL: the console does not show: $want"; fail=1; }
done
[ $fail -eq 0 ] || { echo "the screen:"; cat screen.txt; }
tmux kill-session -t "$session"

mkfifo in.fifo
printf 'old\n' >out.txt
# The FIFO is held open for writing meanwhile, so the job waits in its table.
exec 3<>in.fifo
tmux new-session -d -s "$session" -x 220 -y 20 \
    "\"$runner\" offset in.fifo out.txt 2,3,4,0,0,0; echo stopped-with=\$?; sleep 60"
for _ in $(seq 1 60); do
    ls -a | grep -q '^\.out\.txt\.placetab-' && break
    sleep 1
done
printf 'k\t1\t2\t3\n' >&3
sleep 1
tmux send-keys -t "$session" C-c
for _ in $(seq 1 30); do
    tmux capture-pane -p -t "$session" >screen.txt
    grep -q stopped-with= screen.txt && break
    sleep 1
done
exec 3>&-
grep -q 'stopped-with=58' screen.txt || { echo "FAIL: Ctrl-C: $(grep stopped-with screen.txt)"; fail=1; }
[ "$(cat out.txt)" = old ] || { echo "FAIL: Ctrl-C changed out.txt"; fail=1; }
ls -a | grep -q placetab- && { echo "FAIL: Ctrl-C left $(ls -a | grep placetab-)"; fail=1; }
[ $fail -eq 0 ] && echo "Japanese shows right on a console; Ctrl-C fails the job and leaves OUTPUT"
exit $fail
