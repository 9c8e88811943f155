#!/bin/sh
# The README's two lines that import a batch's CSV into a typed SQLite table, run as they
# stand with the real sqlite3: max() and sum() of the returns must be numbers, equal to the
# CSV's. Skipped without sqlite3 or python3.
set -eu
cli=$1
readme=$2
command -v sqlite3 >/dev/null 2>&1 || { echo "sqlite3 is not installed"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# Slips with ids of both kinds, returns of every size, and rejected lines among them.
awk 'BEGIN {
    for (n = 0; n < 200; n++) {
        id = n % 2 ? "\"id\": " n ", " : "\"id\": \"slip-" n "\", "
        s = "{" id "\"stake\": \"" (n % 7 + 1) "0.25\", \"mode\": \"each-way\", \"bet\": \"all\", \"selections\": ["
        for (i = 0; i <= n % 6; i++)
            s = s (i ? ", " : "") "{\"price\": \"" (1 + (n * 7 + i * 13) % 29) "/" (1 + (n + i) % 3) "\"}"
        print s "], \"region\": {\"digits\": 2}}"
    }
    print "{\"id\": \"bad\", \"stake\": \"x\"}"
    print ""
}' >"$work/slips.jsonl"
"$cli" --batch -f csv "$work/slips.jsonl" >"$work/results.csv" 2>/dev/null || [ $? -eq 1 ]

# The README's lines, each starting with "sqlite3 desk.db", as they stand.
grep -E '^    sqlite3 desk\.db ' "$readme" | sed 's/^    //' >"$work/import.sh"
[ "$(wc -l <"$work/import.sh")" -eq 2 ] || { echo "the README does not have the two sqlite3 lines"; exit 1; }
(cd "$work" && sh ./import.sh)

sqlite3 -separator ' ' "$work/desk.db" \
    "SELECT typeof(max(returns)), max(returns), typeof(sum(returns)), printf('%.2f', sum(returns)), count(*)
     FROM results WHERE error_code = ''" >"$work/sqlite.txt"
sqlite3 "$work/desk.db" "SELECT count(*) FROM results WHERE error_code != ''" >"$work/rejected.txt"
python3 - "$work/results.csv" "$work/sqlite.txt" "$work/rejected.txt" <<'PY'
import csv, sys
from decimal import Decimal
rows = list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))
settled = [Decimal(row["returns"]) for row in rows if row["error_code"] == ""]
kind, most, sum_kind, total, count = open(sys.argv[2]).read().split()
assert kind in ("real", "integer") and sum_kind in ("real", "integer"), (kind, sum_kind)
assert Decimal(most) == max(settled), (most, max(settled))
assert Decimal(total) == sum(settled), (total, sum(settled))
assert int(count) == len(settled) and int(open(sys.argv[3]).read()) == len(rows) - len(settled)
print(len(settled), "settled rows: max", most, "and sum", total, "as numbers, the same as the CSV's")
PY
