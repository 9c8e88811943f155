#!/bin/sh
# A settlement desk's batch: slips with ids of every kind, rejected and broken lines among
# them, settled with -f totals and -f csv at 1, 2 and 16 jobs. Each batch must give, line for
# line, what each slip gives settled on its own; the CSV, read back by Python's csv module,
# must hold the figures of the totals output. Skipped without python3.
set -eu
cli=$1
data=$2
command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

awk 'BEGIN {
    for (n = 0; n < 300; n++) {
        if (n % 3 == 0) id = "\"id\": \"slip-" n "\", "
        else if (n % 3 == 1) id = "\"id\": " n ", "
        else id = "\"id\": \"desk, \\\"" n "\\\"\", "
        s = "{" id "\"stake\": " (n % 2 ? "\"" (n % 9 + 1) ".5\"" : (n % 9 + 1)) ", \"mode\": \"" (n % 5 ? "each-way" : "win") "\", \"selections\": ["
        for (i = 0; i <= n % 8; i++)
            s = s (i ? ", " : "") "{\"price\": \"" (1 + (n * 7 + i * 13) % 19) "/" (1 + (n + i) % 4) "\", \"result\": \"" \
                ((n + i) % 3 ? "won" : "placed") "\"}"
        print s "], \"region\": {\"currency\": \"£\", \"digits\": 2}}"
    }
}' >"$work/slips.jsonl"
cat "$data/batch-mixed.jsonl" >>"$work/slips.jsonl"
echo >>"$work/slips.jsonl"
printf '%s\n' '{"id": "unreadable", "selections": [{"price": "abc"}]}' '{"id": 1.5e3, "bet": "yankee"}' \
    '{"id": "'"$(printf 'x%.0s' $(seq 300))"'"}' '{"id": [1]}' >>"$work/slips.jsonl"

for format in totals csv; do
    # Each line alone: its output without the header.
    : >"$work/alone.$format"
    while IFS= read -r line; do
        { printf '%s\n' "$line" | "$cli" --batch --jobs 1 -f "$format" 2>/dev/null || true; } |
            { [ "$format" = csv ] && tail -n +2 || cat; } >>"$work/alone.$format"
    done <"$work/slips.jsonl"
    for jobs in 1 2 16; do
        # The rejected lines are counted on standard error, and the batch exits with 1.
        status=0
        "$cli" --batch --jobs "$jobs" -f "$format" "$work/slips.jsonl" >"$work/batch.$format" 2>"$work/batch.err" ||
            status=$?
        [ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
        grep -qx 'tallimo-cli: [0-9]* of [0-9]* lines rejected' "$work/batch.err" || { cat "$work/batch.err"; exit 1; }
        if [ "$format" = csv ]; then
            head -n 1 "$work/batch.csv" | grep -qx 'id,bet,bets,outlay,win,place,returns,profit,paid,explained_by,error_code,error'
            tail -n +2 "$work/batch.csv" | cmp - "$work/alone.csv"
        else
            cmp "$work/batch.totals" "$work/alone.totals"
        fi
    done
done

python3 - "$work/batch.csv" "$work/batch.totals" <<'PY'
import csv, json, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))
totals = [json.loads(line) for line in open(sys.argv[2], encoding="utf-8")]
assert len(rows) == len(totals), (len(rows), len(totals))
def same(text, value):
    # The CSV keeps the region's two digits, rounded as the report rounds money.
    return text == "" if value is None else abs(float(text) - value) <= 0.005 + 1e-9 and len(text.split(".")[1]) == 2
settled = 0
for row, result in zip(rows, totals):
    assert row["id"] == ("" if "id" not in result else str(result["id"])) or \
        (isinstance(result.get("id"), float) and float(row["id"]) == result["id"]), (row, result)
    if "error" in result:
        assert row["error"] == result["error"] and row["error_code"] == result["error_code"], (row, result)
        assert row["bet"] == "" and row["outlay"] == "", (row, result)
        continue
    settled += 1
    t = result["totals"]
    assert row["error"] == "" and row["error_code"] == "" and row["bet"] == result["bet"] and int(row["bets"]) == result["bets"], (row, result)
    assert same(row["outlay"], t["outlay"]) and same(row["profit"], t["profit"]), (row, result)
    assert same(row["win"], t["win"] or 0.0) and same(row["place"], t["place"] or 0.0), (row, result)
    assert same(row["returns"], t["grand"] if t["grand"] is not None else (t["win"] or 0.0) + (t["place"] or 0.0)), (row, result)
assert settled >= 290, settled
print(len(rows), "rows,", settled, "settled, the same as the totals")
PY
