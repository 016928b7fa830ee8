#!/usr/bin/env bash
# The two build-time switches, each in a build of its own: echo_args prints the arguments
# before a numbered command's banner and the transform summary after offset and rotation;
# demo_run runs one fixed rotation job whatever the arguments.
#   check_build_switches.sh ECHO_ARGS_PROGRAM DEMO_RUN_PROGRAM
set -u
echo_build=$1 demo_build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
complain() { echo "FAIL: $*"; status=1; }

printf 'a\tb\n' >in.txt
out=$("$echo_build" 2001 in.txt,out.txt,1,a | od -An -c | tr -s ' ')
want=$(printf 'argv[0] : %s\r\nargv[1] : 2001\r\nargv[2] : in.txt,out.txt,1,a\r\n[2001] : Select Sidet\r\n' "$echo_build" | od -An -c | tr -s ' ')
[ "$out" = "$want" ] || complain "echo_args, 2001: $out"
printf '1\t2\t3\n' >points.txt
out=$("$echo_build" offset points.txt moved.txt 1,2,3,100.5,-2,90 | tr -d '\r')
[ "$out" = "x = 1;y = 2:a = 3:dx = 100.5000:dy = -2.0000:da = 90.0000" ] ||
    complain "echo_args, offset summary: $out"

printf 'a\tb\tc\td\te\t100\t0\t0\n' >RB93MAIN2.txt
"$demo_build" whatever the arguments are >demo.out 2>demo.err || complain "demo_run failed: $(cat demo.err)"
[ "$(cat off.txt)" = $'a\tb\tc\td\te\t0.000000\t100.000000\t90.000000\r' ] ||
    complain "demo_run wrote: $(cat -A off.txt)"
[ $status -eq 0 ] && echo "echo_args and demo_run builds do what they say"
exit $status
