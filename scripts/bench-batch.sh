#!/usr/bin/env bash
# Compares the batch speed of two tallimo-cli builds over 10,000 slips of eight selections
# each way: OLD_BINARY --batch, and NEW_BINARY --batch with --jobs 1 and with its default,
# run one after another in turn, RUNS times each (default 7). Prints each one's median wall
# time, slips a second, and the ratios.
#   scripts/bench-batch.sh OLD_BINARY NEW_BINARY [RUNS]
set -euo pipefail
if [[ $# -lt 2 ]]; then
    echo "usage: $0 OLD_BINARY NEW_BINARY [RUNS]" >&2
    exit 2
fi
old=$1
new=$2
runs=${3:-7}
slips=10000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The slips of bench/cli_bench.cpp.
awk -v count="$slips" 'BEGIN {
    for (n = 0; n < count; n++) {
        s = "{\"stake\": \"0.50\", \"mode\": \"each-way\", \"selections\": ["
        for (i = 0; i < 8; i++)
            s = s (i ? ", " : "") "{\"price\": \"" (1 + (n * 7 + i * 13) % 19) "/" (1 + (n + i) % 4) "\", \"result\": \"" \
                ((n + i) % 3 ? "won" : "placed") "\", \"terms\": \"" ((n + i) % 2 ? "1/4" : "1/5") "\"}"
        print s "], \"region\": {\"currency\": \"£\", \"layout\": 0, \"digits\": 2, \"thousands\": \",\", \"decimal\": \".\"}}"
    }
}' >"$work/slips.jsonl"
export LC_ALL=C

# Both builds must write the same bytes, beside the fields that a newer build adds ("bet",
# "bets", "outlay", "profit", "money").
newer='s/,"bet":"all","bets":[0-9]+//; s/,"outlay":[^,}]*,"profit":[^,}]*//; s/,"money":(null|\{[^}]*\})//'
"$old" --batch <"$work/slips.jsonl" >"$work/old.jsonl"
"$new" --batch <"$work/slips.jsonl" | sed -E "$newer" >"$work/new.jsonl"
sed -E "$newer" "$work/old.jsonl" | cmp - "$work/new.jsonl"

# Milliseconds of one run of the command over the slips, output discarded.
time_ms() {
    local start end
    start=$(date +%s%N)
    "$@" <"$work/slips.jsonl" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

: >"$work/old.ms"
: >"$work/one.ms"
: >"$work/all.ms"
for ((run = 0; run < runs; run++)); do
    time_ms "$old" --batch >>"$work/old.ms"
    time_ms "$new" --batch --jobs 1 >>"$work/one.ms"
    time_ms "$new" --batch >>"$work/all.ms"
done
oldMs=$(median <"$work/old.ms")
oneMs=$(median <"$work/one.ms")
allMs=$(median <"$work/all.ms")
cores=$(getconf _NPROCESSORS_ONLN)
awk -v o="$oldMs" -v s="$oneMs" -v a="$allMs" -v n="$slips" -v r="$runs" -v c="$cores" 'BEGIN {
    printf "%d slips, median of %d runs each, %d online cores\n", n, r, c
    printf "  old --batch            %7.0f ms  %8.0f slips/s\n", o, n / o * 1000
    printf "  new --batch --jobs 1   %7.0f ms  %8.0f slips/s  %.2fx old\n", s, n / s * 1000, o / s
    printf "  new --batch (default)  %7.0f ms  %8.0f slips/s  %.2fx old, %.2fx --jobs 1\n", a, n / a * 1000, o / a, s / a
}'
