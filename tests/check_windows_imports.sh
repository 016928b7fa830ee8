#!/usr/bin/env bash
# The Windows build ships as placetab.exe and KELVO.DLL: the DLL exports its operations by
# ordinal only, the six fixed ones and this program's own; the program imports exactly the
# six fixed ones at load time (it finds its own at run time); neither needs any DLL but
# the system's and KELVO.DLL.
set -u
dir=$1
objdump=i686-w64-mingw32-objdump
status=0
complain() { echo "FAIL: $*"; status=1; }

exe=$($objdump -p "$dir/placetab.exe") || { echo "cannot read placetab.exe"; exit 1; }
dll=$($objdump -p "$dir/KELVO.DLL") || { echo "cannot read KELVO.DLL"; exit 1; }

# Imports of each DLL, as "DLL<TAB>entry": an entry is a name, or <none> for an ordinal.
imports() {
    awk '/DLL Name:/ { dll = $3; next }
         dll != "" && /^\t[0-9a-f]+\t/ { print dll "\t" $3 }' <<<"$1"
}

# Imports by ordinal of each DLL, as "DLL<TAB>ordinal".
imports_with_ordinals() {
    awk '/DLL Name:/ { dll = $3; next }
         dll != "" && /^\t[0-9a-f]+\t/ && $3 == "<none>" { print dll "\t" $2 }' <<<"$1"
}

exe_imports=$(imports "$exe")
kelvo=$(grep -c '^KELVO.DLL' <<<"$exe_imports")
[ "$kelvo" -gt 0 ] || complain "placetab.exe imports nothing from KELVO.DLL"
named=$(awk -F'\t' '$1 == "KELVO.DLL" && $2 != "<none>"' <<<"$exe_imports")
[ -z "$named" ] || complain "placetab.exe imports KELVO.DLL entries by name: $named"

grep -q 'Name .*KELVO.DLL' <<<"$dll" || complain "KELVO.DLL's module name is not KELVO.DLL"
names=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dll" | grep -v 'Ordinal/Name' | grep -v '^$')
[ -z "$names" ] || complain "KELVO.DLL exports names: $names"
# Exactly the operations' ordinals, each at the number the program and its peers use.
exported=$(grep -oE '\+base\[ *[0-9]+\]' <<<"$dll" | tr -dc '0-9\n' | sort -n | tr '\n' ' ')
want="3 4 5 6 7 9 10 11 12 13 14 15 16 17 18 "
[ "$exported" = "$want" ] || complain "KELVO.DLL exports ordinals $exported, not $want"
imported=$(awk -F'\t' '$1 == "KELVO.DLL" { print }' <<<"$(imports_with_ordinals "$exe")" | cut -f2 | sort -n | tr '\n' ' ')
[ "$imported" = "3 4 5 6 7 9 " ] || complain "placetab.exe imports ordinals $imported, not 3 4 5 6 7 9"
def=$(dirname "$0")/../fieldlib/kelvo.def
for pair in fl_count_rows@3 fl_list_field@4 fl_list_count@5 fl_line_field_kind@6 \
            fl_line_count@7 fl_line_field@9 fl_line_fields@10 fl_list_count_len@11 \
            fl_list_field_len@12 fl_line_count_len@13 fl_line_field_len@14 \
            fl_line_field_kind_len@15 fl_count_rows_report@16; do
    grep -qE "^ *${pair%@*} @${pair#*@} NONAME\$" "$def" || complain "kelvo.def does not export ${pair%@*} at ${pair#*@}"
done

for file in placetab.exe KELVO.DLL; do
    for needed in $($objdump -p "$dir/$file" | awk '/DLL Name:/ { print $3 }'); do
        case "${needed^^}" in
            KERNEL32.DLL|MSVCRT.DLL|USER32.DLL|ADVAPI32.DLL|KELVO.DLL) ;;
            *) complain "$file needs $needed, which a bare Windows lacks" ;;
        esac
    done
done

[ $status -eq 0 ] && echo "imports and exports by ordinal only; only system DLLs needed"
exit $status
