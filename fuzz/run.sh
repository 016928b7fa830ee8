#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30) from its seed
# corpus; fails on the first finding. Usage: bash fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPLACETAB_FUZZ=ON -DPLACETAB_TESTS=OFF > /dev/null
cmake --build build-fuzz -j
for target in fuzz_commands fuzz_fieldlib fuzz_line_reader fuzz_values; do
    # New inputs go to a scratch folder; the seeds stay as committed.
    work=$PWD/build-fuzz/corpus/$target
    mkdir -p "$work" build-fuzz/findings
    echo "== $target for ${seconds}s"
    quiet=()
    # The commands print their diagnostics on stderr; libFuzzer keeps its own report.
    [ "$target" = fuzz_commands ] && quiet=(-close_fd_mask=2)
    status=0
    build-fuzz/fuzz/$target -max_total_time="$seconds" "${quiet[@]}" -print_final_stats=1 \
        -artifact_prefix="$PWD/build-fuzz/findings/" "$work" "$PWD/fuzz/corpus/$target" \
        > build-fuzz/$target.log 2>&1 || status=$?
    grep -E '^(stat::number_of_executed_units|stat::new_units_added|SUMMARY)' build-fuzz/$target.log || true
    if [ $status -ne 0 ] || compgen -G "build-fuzz/findings/*" > /dev/null; then
        echo "finding in $target (exit $status):"; ls build-fuzz/findings; tail -40 build-fuzz/$target.log
        exit 1
    fi
done
echo "fuzz: no findings"
