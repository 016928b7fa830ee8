#!/usr/bin/env bash
# One wine server for the whole test run, in the build's prefix. A server that a test
# started itself would inherit that test's limits (and die of them), and one that exits
# when idle between tests can go away under the next one's client: so one persistent
# server is started here, outside every limit, before the first test that runs the
# Windows build, and stopped after the last.
#   wine_server.sh start|stop WINE WINESERVER     (WINEPREFIX set)
set -u
action=$1 wine=$2 wineserver=$3
# Wine's services live as long as its server and keep the streams they were started with:
# never the test's own, which CTest waits on until they close.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
quiet() { "$@" </dev/null >>"$log" 2>&1; }
case $action in
start)
    # Makes the prefix the first time; the server this starts is then replaced.
    quiet "$wine" cmd /c exit || { cat "$log"; echo "wine cannot start in $WINEPREFIX"; exit 1; }
    quiet "$wineserver" -k
    quiet "$wineserver" -w
    quiet "$wineserver" -p || { cat "$log"; echo "wineserver -p failed"; exit 1; }
    # The server answers before any test starts.
    quiet "$wine" cmd /c exit || { cat "$log"; echo "the persistent wine server does not answer"; exit 1; }
    echo "wine server started for the run in $WINEPREFIX"
    ;;
stop)
    quiet "$wineserver" -k
    quiet "$wineserver" -w
    echo "wine server stopped"
    ;;
*)
    echo "usage: wine_server.sh start|stop WINE WINESERVER" >&2
    exit 2
    ;;
esac
