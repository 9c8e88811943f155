#!/usr/bin/env bash
# Builds the release preset and runs every benchmark, ten repetitions each, printing the
# mean, median and spread. The start-up benchmark runs on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
bench=build/release/bench
args=(--benchmark_repetitions=10 --benchmark_report_aggregates_only=true "$@")
for name in engine report cli; do
    "$bench/bench_$name" "${args[@]}"
done
QT_QPA_PLATFORM=offscreen "$bench/bench_calculate_press" "${args[@]}"
xvfb-run -a -s "-screen 0 1024x768x24" "$bench/bench_startup" "${args[@]}"
