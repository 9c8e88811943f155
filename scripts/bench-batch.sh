#!/usr/bin/env bash
# Compares the batch speed of two tallimo-cli builds over 10,000 slips of eight selections
# each way: OLD_BINARY --batch and NEW_BINARY --batch -f FORMAT, each with --jobs 1 and with
# its default, run one after another in turn, RUNS times each (default 7). Prints each one's
# median wall time, slips a second, and the ratios.
#   scripts/bench-batch.sh [--all-won] [--format json|totals|csv] OLD_BINARY NEW_BINARY [RUNS]
# The slips mix winners and placed selections, or with --all-won are all won. The old build
# writes its full JSON report (its one batch format); the new one writes FORMAT (default
# json), checked first: its JSON against the old build's, its totals against its own full
# report's, its CSV against its own totals' money.
set -euo pipefail
allWon=0
format=json
while [[ $# -gt 0 && $1 == --* ]]; do
    case $1 in
    --all-won) allWon=1 ;;
    --format)
        format=${2:-}
        shift
        ;;
    *)
        echo "unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
if [[ $# -lt 2 || ! $format =~ ^(json|totals|csv)$ ]]; then
    echo "usage: $0 [--all-won] [--format json|totals|csv] OLD_BINARY NEW_BINARY [RUNS]" >&2
    exit 2
fi
old=$1
new=$2
runs=${3:-7}
slips=10000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The slips of bench/cli_bench.cpp.
awk -v count="$slips" -v allWon="$allWon" 'BEGIN {
    for (n = 0; n < count; n++) {
        s = "{\"stake\": \"0.50\", \"mode\": \"each-way\", \"selections\": ["
        for (i = 0; i < 8; i++)
            s = s (i ? ", " : "") "{\"price\": \"" (1 + (n * 7 + i * 13) % 19) "/" (1 + (n + i) % 4) "\", \"result\": \"" \
                ((allWon || (n + i) % 3) ? "won" : "placed") "\", \"terms\": \"" ((n + i) % 2 ? "1/4" : "1/5") "\"}"
        print s "], \"region\": {\"currency\": \"£\", \"layout\": 0, \"digits\": 2, \"thousands\": \",\", \"decimal\": \".\"}}"
    }
}' >"$work/slips.jsonl"
export LC_ALL=C

# Both builds must write the same bytes, beside the fields that a newer build adds ("bet",
# "bets", "outlay", "profit", "money").
newer='s/,"bet":"all","bets":[0-9]+//; s/,"outlay":[^,}]*,"profit":[^,}]*//; s/,"money":(null|\{[^}]*\})//'
"$old" --batch <"$work/slips.jsonl" >"$work/old.jsonl"
"$new" --batch <"$work/slips.jsonl" >"$work/new.jsonl"
sed -E "$newer" "$work/new.jsonl" >"$work/new-as-old.jsonl"
sed -E "$newer" "$work/old.jsonl" | cmp - "$work/new-as-old.jsonl"
# The totals are the full report's, fields in their order; the CSV rows its money.
toTotals='s/^\{"win_count":([0-9]+),"place_count":([0-9]+),"win":\{[^}]*\},"place":\{[^}]*\},("bet":"[^"]*","bets":[0-9]+),("totals":\{[^}]*\}),("money":(null|\{[^}]*\})),"lines":.*$/{\3,"win_count":\1,"place_count":\2,\4,\5}/'
toCsv='s/^\{"bet":"([^"]*)","bets":([0-9]+),.*"money":\{"outlay":"([^"]*)","returns":"([^"]*)","profit":"([^"]*)","win":"([^"]*)","place":"([^"]*)"\}\}$/,\1,\2,\3,\6,\7,\4,\5,/'
if [[ $format != json ]]; then
    sed -E "$toTotals" "$work/new.jsonl" >"$work/expected.totals"
    "$new" --batch -f totals <"$work/slips.jsonl" | cmp - "$work/expected.totals"
fi
if [[ $format == csv ]]; then
    { echo 'id,bet,bets,outlay,win,place,returns,profit,error'; sed -E "$toCsv" "$work/expected.totals"; } \
        >"$work/expected.csv"
    "$new" --batch -f csv <"$work/slips.jsonl" | cmp - "$work/expected.csv"
fi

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
: >"$work/oldOne.ms"
: >"$work/one.ms"
: >"$work/all.ms"
for ((run = 0; run < runs; run++)); do
    time_ms "$old" --batch --jobs 1 >>"$work/oldOne.ms"
    time_ms "$old" --batch >>"$work/old.ms"
    time_ms "$new" --batch -f "$format" --jobs 1 >>"$work/one.ms"
    time_ms "$new" --batch -f "$format" >>"$work/all.ms"
done
oldMs=$(median <"$work/old.ms")
oldOneMs=$(median <"$work/oldOne.ms")
oneMs=$(median <"$work/one.ms")
allMs=$(median <"$work/all.ms")
cores=$(getconf _NPROCESSORS_ONLN)
awk -v p="$oldOneMs" -v o="$oldMs" -v s="$oneMs" -v a="$allMs" -v n="$slips" -v r="$runs" -v c="$cores" \
    -v f="$format" -v w="$([[ $allWon == 1 ]] && echo 'all won' || echo 'won and placed')" 'BEGIN {
    printf "%d slips (%s), -f %s, median of %d runs each, %d online cores\n", n, w, f, r, c
    printf "  old --batch --jobs 1 (json)  %7.0f ms  %8.0f slips/s\n", p, n / p * 1000
    printf "  old --batch (json)           %7.0f ms  %8.0f slips/s\n", o, n / o * 1000
    printf "  new --batch --jobs 1         %7.0f ms  %8.0f slips/s  %.2fx old --jobs 1\n", s, n / s * 1000, p / s
    printf "  new --batch (default)        %7.0f ms  %8.0f slips/s  %.2fx old, %.2fx new --jobs 1\n", a, n / a * 1000, o / a, s / a
}'
