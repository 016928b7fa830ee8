#!/usr/bin/env bash
# The manual page renders without a single warning, has the usual sections, and names
# the project's version.   check_man_page.sh PAGE VERSION
set -u
page=$1 version=$2
status=0
complain() { echo "FAIL: $*"; status=1; }

warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || complain "groff warns: $warnings"
for section in NAME SYNOPSIS DESCRIPTION COMMANDS '"EXIT STATUS"' EXAMPLES COPYRIGHT '"SEE ALSO"'; do
    grep -qx "\.SH $section" "$page" || complain "no section $section"
done
grep -q "^\.TH PLACETAB 1 .*\"placetab $version\"" "$page" ||
    complain "the .TH line does not name placetab $version"
[ $status -eq 0 ] && echo "manual page renders cleanly"
exit $status
