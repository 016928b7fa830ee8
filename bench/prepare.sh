# Sourced by the benchmark scripts: builds placetab (Release) in build-release, makes the
# LINES-line table from a fixed seed once, and enters the work folder. Sets bin and table.
lines=${1:-2000000}
work=${BENCH_DIR:-/tmp/placetab-bench}
mkdir -p "$work"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPLACETAB_TESTS=OFF > /dev/null
cmake --build build-release -j > /dev/null
bin=$PWD/build-release/placetab
table=$work/table.txt
[ -f "$table.$lines" ] || { python3 bench/make_table.py "$table" "$lines"; touch "$table.$lines"; }
