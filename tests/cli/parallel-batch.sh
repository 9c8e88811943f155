#!/bin/sh
# Settles a batch with tallimo-cli under GNU parallel, split into many blocks, and checks that
# the joined output is byte for byte that of one plain run. Skipped without GNU parallel.
set -eu
cli=$1
data=$2
command -v parallel >/dev/null 2>&1 || { echo "GNU parallel is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Slips of one to eight selections, win only and each way, with the mixed file's blank,
# rejected and broken lines among them.
awk 'BEGIN {
    for (n = 0; n < 600; n++) {
        s = "{\"stake\": \"" (n % 9 + 1) ".5\", \"mode\": \"" (n % 5 ? "each-way" : "win") "\", \"selections\": ["
        for (i = 0; i <= n % 8; i++)
            s = s (i ? ", " : "") "{\"price\": \"" (1 + (n * 7 + i * 13) % 19) "/" (1 + (n + i) % 4) "\", \"result\": \"" \
                ((n + i) % 3 ? "won" : "placed") "\", \"terms\": \"" ((n + i) % 2 ? "1/4" : "1/5") "\"}"
        print s "], \"region\": {\"currency\": \"£\", \"digits\": 2}}"
    }
}' >"$work/slips.jsonl"
# The mixed file's last line has no line break: one is added after each copy.
for copy in 1 2; do
    cat "$data/batch-mixed.jsonl" >>"$work/slips.jsonl"
    echo >>"$work/slips.jsonl"
done

lines=$(wc -l <"$work/slips.jsonl")
# Some lines are rejected: the plain run says how many, and exits with 1. GNU parallel exits
# with the number of its blocks that had a line rejected.
status=0
LC_ALL=C "$cli" --batch "$work/slips.jsonl" >"$work/plain.jsonl" 2>"$work/plain.err" || status=$?
[ "$status" -eq 1 ] || { echo "plain run: exit status $status, not 1"; exit 1; }
grep -qx "tallimo-cli: [0-9]* of $lines lines rejected" "$work/plain.err" || { cat "$work/plain.err"; exit 1; }
LC_ALL=C parallel --will-cite --pipe --keep-order --block 16k -j 3 "$cli" --batch --jobs 2 \
    <"$work/slips.jsonl" >"$work/parallel.jsonl" 2>/dev/null || true

[ "$(wc -l <"$work/plain.jsonl")" -eq "$lines" ] || { echo "plain run: not one line per input line"; exit 1; }
cmp "$work/plain.jsonl" "$work/parallel.jsonl"

# The CSV as the README joins it: one header, from a batch of no lines, then every block
# without its own.
LC_ALL=C "$cli" --batch -f csv "$work/slips.jsonl" >"$work/plain.csv" 2>/dev/null || true
{
    LC_ALL=C "$cli" --batch -f csv </dev/null
    LC_ALL=C parallel --will-cite --pipe --keep-order --block 16k -j 3 "$cli" --batch -f csv --no-header \
        <"$work/slips.jsonl" 2>/dev/null || true
} >"$work/parallel.csv"
[ "$(grep -c '^id,bet,' "$work/parallel.csv")" -eq 1 ] || { echo "the joined CSV has more than one header"; exit 1; }
cmp "$work/plain.csv" "$work/parallel.csv"
echo "$lines lines, the same under GNU parallel, as JSON and as CSV"
