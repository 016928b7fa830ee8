#!/usr/bin/env bash
# cpack -G DEB in the Linux build gives placetab_VERSION_ARCH.deb with the program, its
# manual page, the README and the examples, and no dependency beyond the C library (the
# program is linked whole).
#   check_deb_package.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
status=0
complain() { echo "FAIL: $*"; status=1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) ||
    { cat "$out/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb="$out/placetab_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$out"; echo "FAIL: no $deb"; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for want in ./usr/bin/placetab ./usr/share/man/man1/placetab.1 \
            ./usr/share/doc/placetab/README.md \
            ./usr/share/doc/placetab/copyright \
            ./usr/share/doc/placetab/doc/points.svg \
            ./usr/share/doc/placetab/doc/turned.svg \
            ./usr/share/doc/placetab/doc/kinds.svg \
            ./usr/share/doc/placetab/examples/points.txt \
            ./usr/share/doc/placetab/examples/points.csv \
            ./usr/share/doc/placetab/examples/positions.csv \
            ./usr/share/doc/placetab/examples/job.bat \
            ./usr/share/doc/placetab/examples/offset_folder.sh \
            ./usr/share/doc/placetab/examples/cad/kicad.pos; do
    grep -qx "$want" <<<"$files" || complain "the package lacks $want"
done
[ "$(dpkg-deb -f "$deb" Package)" = placetab ] || complain "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || complain "package version"
depends=$(dpkg-deb -f "$deb" Depends)
[ -z "$depends" ] || grep -qx 'libc6 ([^)]*)' <<<"$depends" ||
    complain "Depends is '$depends', more than the C library"

# The program in the package runs, and so does the example script as installed.
mkdir "$out/root" && dpkg-deb -x "$deb" "$out/root"
[ -x "$out/root/usr/share/doc/placetab/examples/offset_folder.sh" ] ||
    complain "offset_folder.sh is installed without its run bit"
[ "$("$out/root/usr/bin/placetab" --version | head -n 1)" = "placetab $version" ] ||
    complain "the packaged program does not say its version"
# Its manual page names where its own README and examples are.
page=$(gzip -dcf "$out/root/usr/share/man/man1/placetab.1"* 2>/dev/null)
grep -qx '/usr/share/doc/placetab.' <<<"$page" ||
    complain "the packaged manual page does not name /usr/share/doc/placetab"
[ $status -eq 0 ] && echo "$(basename "$deb"): files and dependencies as expected (${depends:-none})"
exit $status
