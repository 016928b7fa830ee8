#!/usr/bin/env bash
# Runs a whole GoogleTest binary (under Wine, when a runner comes first) and passes only on
# the binary's own success report: exit status 0, the summary line "[  PASSED  ] N tests"
# with no "[  FAILED  ]" line, and an XML report counting N tests, none failed; under Wine,
# no line where Wine says the binary crashed. A crash before, during or after the tests
# fails it, whatever exit status Wine hands back (on a busy machine, 0 for a crash at exit).
#   run_gtest_binary.sh COMMAND...
set -u
args=()
for a in "$@"; do
    # Named from where it was called, as the binary runs elsewhere.
    [[ $a == */* && $a != /* && -e $a ]] && a=$PWD/$a
    args+=("$a")
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The binary runs in a folder of its own, so its report has a name it can write on any build.
(cd "$work" && "${args[@]}" --gtest_output=xml:report.xml) 2>&1 | tee "$work/log"
status=${PIPESTATUS[0]}
fail() { echo "FAIL: $*"; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"
# Wine may hand back status 0 for a crash in the binary's exit, while it says so.
! tr -d '\r' <"$work/log" | grep -q -E '^wine: Unhandled|^Unhandled exception' ||
    fail "the binary crashed (Wine says so above), whatever its exit status"
passed=$(tr -d '\r' <"$work/log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' | tail -n 1)
[ -n "$passed" ] || fail "no \"[  PASSED  ]\" summary line: the binary stopped before it"
! tr -d '\r' <"$work/log" | grep -q '^\[  FAILED  \]' || fail "a test failed"
[ -s "$work/report.xml" ] || fail "no XML report: the binary stopped before writing it"
head=$(tr -d '\r' <"$work/report.xml" | grep -m 1 '<testsuites ')
case $head in
*' failures="0" '*) ;;
*) fail "the report counts failures: $head" ;;
esac
case $head in
*' errors="0" '*) ;;
*) fail "the report counts errors: $head" ;;
esac
[ "$(tr -d '\r' <"$work/log" | grep -c '^\[       OK \]')" -eq "$passed" ] ||
    fail "the report says $passed passed, but not as many tests say OK"
exit 0
