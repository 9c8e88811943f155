#!/usr/bin/env bash
# Measures the peak memory (maximum resident set size, from GNU time) of tallimo-cli
# --batch over 200,000 slips of eight selections each way (or --lines N of them), the output
# thrown away, at each number of jobs given (default 1, 2, 64 and 1024), in each format given
# by --format (default json).
#   scripts/batch-memory.sh [--lines N] [--format json|totals|csv] BINARY [JOBS...]
set -euo pipefail
lines=200000
format=json
while [[ $# -gt 0 && $1 == --* ]]; do
    case $1 in
    --lines) lines=${2:-} ;;
    --format) format=${2:-} ;;
    *)
        echo "unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
if [[ $# -lt 1 ]]; then
    echo "usage: $0 [--lines N] [--format json|totals|csv] BINARY [JOBS...]" >&2
    exit 2
fi
binary=$1
shift
[[ $# -gt 0 ]] || set -- 1 2 64 1024
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The slips of scripts/bench-batch.sh.
awk -v count="$lines" 'BEGIN {
    for (n = 0; n < count; n++) {
        s = "{\"stake\": \"0.50\", \"mode\": \"each-way\", \"selections\": ["
        for (i = 0; i < 8; i++)
            s = s (i ? ", " : "") "{\"price\": \"" (1 + (n * 7 + i * 13) % 19) "/" (1 + (n + i) % 4) "\", \"result\": \"" \
                ((n + i) % 3 ? "won" : "placed") "\", \"terms\": \"" ((n + i) % 2 ? "1/4" : "1/5") "\"}"
        print s "], \"region\": {\"currency\": \"£\", \"layout\": 0, \"digits\": 2, \"thousands\": \",\", \"decimal\": \".\"}}"
    }
}' >"$work/slips.jsonl"

for jobs in "$@"; do
    LC_ALL=C /usr/bin/time -f '%M %e' -o "$work/time" "$binary" --batch -f "$format" --jobs "$jobs" "$work/slips.jsonl" >/dev/null
    read -r kilobytes seconds <"$work/time"
    awk -v j="$jobs" -v k="$kilobytes" -v s="$seconds" \
        'BEGIN { printf "--jobs %-5d peak %7.1f MB  %6.1f s\n", j, k / 1000, s }'
done
