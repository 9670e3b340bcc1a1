#!/usr/bin/env bash
# Builds and runs the benchmarks, with their windows on a private virtual display:
# the table benchmarks on 100,000 and on 1,000,000 rows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh >/dev/null
work=$(mktemp -d)
chmod 700 "$work"
source scripts/virtual-display.sh
start_virtual_display "$work"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
build/bench/startup_bench "$@"
build/bench/table_bench "$@"
BRASK_BENCH_ROWS=1000000 build/bench/table_bench "$@"
build/bench/comparison_bench "$@"
build/bench/column_kinds_bench "$@"
build/bench/table_search_bench "$@"
build/bench/row_view_bench "$@"
