#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for the given seconds each, from its seed corpus in
# fuzz/corpus/NAME (copied, so the kept corpus stays small). Fails on the first finding.
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
fuzzers=("$build"/fuzz/fuzz_*)
if [ ${#fuzzers[@]} -eq 0 ]; then
    echo "no fuzzers built in $build" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
for fuzzer in "${fuzzers[@]}"; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    name=${name#fuzz_}
    corpus="$work/$name"
    mkdir -p "$corpus"
    [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$corpus/"
    echo "--- fuzzing $name for ${seconds}s"
    if "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$name-" \
        "$corpus" >"$work/$name.log" 2>&1; then
        tail -n 12 "$work/$name.log" | grep -E 'stat::number_of_executed_units|Done' || true
        passed=$((passed + 1))
    else
        cat "$work/$name.log" | tail -n 60
        failed=$((failed + 1))
    fi
done
echo "fuzzers: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
