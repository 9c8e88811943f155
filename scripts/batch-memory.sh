#!/usr/bin/env bash
# Measures the peak memory (maximum resident set size, from GNU time) of tallimo-cli
# --batch over 200,000 slips (or --lines N of them) of scripts/bench-slips.sh, eight selections
# each way or with --desk a desk's mix, with --escaped as json.dumps writes them, the output
# thrown away, at each number of jobs given (default 1, 2, 64 and 1024), in the format given by
# --format (default json).
#   scripts/batch-memory.sh [--lines N] [--format json|totals|csv] [--desk] [--escaped] BINARY [JOBS...]
set -euo pipefail
lines=200000
format=json
workload=()
while [[ $# -gt 0 && $1 == --* ]]; do
    case $1 in
    --lines)
        lines=${2:-}
        shift
        ;;
    --format)
        format=${2:-}
        shift
        ;;
    --desk | --escaped) workload+=("$1") ;;
    *)
        echo "unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
if [[ $# -lt 1 ]]; then
    echo "usage: $0 [--lines N] [--format json|totals|csv] [--desk] [--escaped] BINARY [JOBS...]" >&2
    exit 2
fi
binary=$1
shift
[[ $# -gt 0 ]] || set -- 1 2 64 1024
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/bench-slips.sh" "${workload[@]}" "$lines" >"$work/slips.jsonl"

for jobs in "$@"; do
    LC_ALL=C /usr/bin/time -f '%M %e' -o "$work/time" "$binary" --batch -f "$format" --jobs "$jobs" "$work/slips.jsonl" >/dev/null
    read -r kilobytes seconds <"$work/time"
    awk -v j="$jobs" -v k="$kilobytes" -v s="$seconds" \
        'BEGIN { printf "--jobs %-5d peak %7.1f MB  %6.1f s\n", j, k / 1000, s }'
done
