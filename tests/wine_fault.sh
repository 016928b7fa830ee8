# Sourced by the scripts that run the Windows build under Wine. wine_faults FILE... prints
# each line of the given stderr captures in which Wine says its own machinery failed (its
# server, its prefix), so a failure there is reported as Wine's, not placetab's. The same
# marks as the end-to-end tests' harness.
wine_faults() {
    grep -h -E 'wine client error|wineserver|wine: configuration in|wine: created the configuration directory|wine: could not open working directory|could not connect to the wine server' \
        "$@" 2>/dev/null | tr -d '\r' | sed "s/^/Wine's own fault, not placetab's: /"
}
