#!/usr/bin/env bash
# On a console of code page 932 (Wine's, in a terminal that tmux keeps), the Windows
# build's Japanese messages, its parameter rejection and --help show as Japanese, not as
# mojibake: the screen is read back and checked.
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
[ $fail -eq 0 ] && echo "Japanese messages, the rejection and help show right on a console" ||
    { echo "the screen:"; cat screen.txt; }
exit $fail
