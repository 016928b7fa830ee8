#!/usr/bin/env bash
# cmake --install into a prefix of its own: the program, its manual page naming where its
# own README and examples are (under that prefix), and those files there.
#   check_install.sh BUILD_DIR
set -u
build=$1
status=0
complain() { echo "FAIL: $*"; status=1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 ||
    { cat "$prefix.log"; rm -f "$prefix.log"; echo "FAIL: cmake --install"; exit 1; }
rm -f "$prefix.log"
docs="$prefix/share/doc/placetab"
grep -qx "$docs." "$prefix/share/man/man1/placetab.1" ||
    complain "the installed manual page does not name $docs"
for file in README.md examples/points.txt examples/cad/kicad.pos; do
    [ -f "$docs/$file" ] || complain "$docs/$file is not installed"
done
"$prefix/bin/placetab" --help | grep -q "share/doc/placetab" ||
    complain "--help does not say where the README is installed"
[ $status -eq 0 ] && echo "installed under a prefix: the manual page names its own $docs"
exit $status
