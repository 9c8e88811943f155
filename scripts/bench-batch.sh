#!/usr/bin/env bash
# Compares the batch speed of two tallimo-cli builds over 10,000 slips (scripts/bench-slips.sh):
# OLD_BINARY --batch -f FORMAT and NEW_BINARY --batch -f FORMAT, each with --jobs 1 and with
# its default, run one after another in turn, RUNS times each (default 7); with --peer, a peer
# engine's command too, given the slips' file as its last argument. Prints each one's median
# wall time, slips a second, and the ratios.
#   scripts/bench-batch.sh [--all-won | --desk] [--escaped] [--format json|totals|csv]
#                          [--paid AMOUNT] [--peer COMMAND] OLD_BINARY NEW_BINARY [RUNS]
# The slips are eight selections each way, won and placed, settled as every fold size; with
# --all-won every selection won; with --desk a settlement desk's mix of bets. With --escaped
# they are written as Python's json.dumps writes them, the "£" as \u00a3. Both builds write
# FORMAT (default json), checked first: the new build's JSON against the old build's; its
# totals against its own full report's, the money the same and each number within 1e-12 of
# the report's; its CSV against its own totals' money. With --paid, the new build is timed over
# the same slips each giving "paid": AMOUNT, each one's payout explained (checked first): give
# one binary as both to see what explaining costs.
set -euo pipefail
workload=()
format=json
peer=
paid=
while [[ $# -gt 0 && $1 == --* ]]; do
    case $1 in
    --all-won | --desk | --escaped) workload+=("$1") ;;
    --format)
        format=${2:-}
        shift
        ;;
    --peer)
        peer=${2:-}
        shift
        ;;
    --paid)
        paid=${2:-}
        shift
        ;;
    *)
        echo "unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
if [[ $# -lt 2 || ! $format =~ ^(json|totals|csv)$ || ! $paid =~ ^([0-9]+(\.[0-9]+)?)?$ ]]; then
    echo "usage: $0 [--all-won | --desk] [--escaped] [--format json|totals|csv] [--paid AMOUNT] [--peer COMMAND] OLD_BINARY NEW_BINARY [RUNS]" >&2
    exit 2
fi
old=$1
new=$2
runs=${3:-7}
slips=10000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/bench-slips.sh" "${workload[@]}" "$slips" >"$work/slips.jsonl"
export LC_ALL=C

# Both builds must settle alike: every field of the JSON the same. The report's lines may
# differ, with a word on standard error, so that a build from before a named bet's report
# was written from the exact money can still be timed against a newer one.
"$old" --batch <"$work/slips.jsonl" >"$work/old.jsonl"
"$new" --batch <"$work/slips.jsonl" >"$work/new.jsonl"
if ! cmp -s "$work/old.jsonl" "$work/new.jsonl"; then
    python3 - "$work/old.jsonl" "$work/new.jsonl" <<'PY'
import json, sys
olds = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
news = [json.loads(line) for line in open(sys.argv[2], encoding="utf-8")]
assert len(olds) == len(news)
differ = 0
for old, new in zip(olds, news):
    assert old.keys() == new.keys(), (old, new)
    for field in old:
        if field != "lines":
            assert old[field] == new[field], (field, old, new)
    differ += old.get("lines") != new.get("lines")
print(f"the two builds' report lines differ on {differ} of {len(olds)} slips", file=sys.stderr)
PY
fi
if [[ $format != json ]]; then
    "$new" --batch -f totals <"$work/slips.jsonl" >"$work/new.totals"
    python3 - "$work/new.jsonl" "$work/new.totals" <<'PY'
import json, sys
reports = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
totals = [json.loads(line) for line in open(sys.argv[2], encoding="utf-8")]
assert len(reports) == len(totals)
for report, total in zip(reports, totals):
    if "error" in report:
        assert total == report, (total, report)
        continue
    for field in ("id", "bet", "bets", "win_count", "place_count", "money"):
        assert total.get(field) == report.get(field), (field, total, report)
    assert total["totals"].keys() == report["totals"].keys()
    for field, value in report["totals"].items():
        other = total["totals"][field]
        assert (value is None) == (other is None), (field, total, report)
        if value is not None:
            scale = max(abs(value), abs(report["totals"]["outlay"] or 0) if field == "profit" else 0)
            assert abs(other - value) <= 1e-12 * scale, (field, total, report)
PY
fi
if [[ $format == csv ]]; then
    toCsv='s/^\{("id":("[^"]*"|[0-9]+),)?"bet":"([^"]*)","bets":([0-9]+),.*"money":\{"outlay":"([^"]*)","returns":"([^"]*)","profit":"([^"]*)","win":"([^"]*)","place":"([^"]*)"\}\}$/\2,\3,\4,\5,\8,\9,\6,\7,,,,/; s/^"([^",]*)",/\1,/'
    { echo 'id,bet,bets,outlay,win,place,returns,profit,paid,explained_by,error_code,error'; sed -E "$toCsv" "$work/new.totals"; } \
        >"$work/expected.csv"
    "$new" --batch -f csv <"$work/slips.jsonl" | cmp - "$work/expected.csv"
fi

# The slips the new build is timed over: with --paid, each explaining its amount paid.
newSlips=$work/slips.jsonl
if [[ -n $paid ]]; then
    newSlips=$work/paid.jsonl
    sed "s/^{/{\"paid\": \"$paid\", /" "$work/slips.jsonl" >"$newSlips"
    "$new" --batch -f "$format" <"$newSlips" >"$work/paid.out"
    if [[ $format == csv ]]; then
        tail -n +2 "$work/paid.out" | awk -F, -v p="$paid" '$9 != p { print "no paid column: " $0; exit 1 }'
    else
        python3 - "$work/paid.out" <<'PY'
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    slip = json.loads(line)
    assert "error" in slip or "explanation" in slip, slip
PY
    fi
fi

# Milliseconds of one run of the command over the slips, output discarded.
time_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

for name in old oldOne one all peer; do : >"$work/$name.ms"; done
read -r -a peerCommand <<<"$peer"
for ((run = 0; run < runs; run++)); do
    time_ms "$old" --batch -f "$format" --jobs 1 "$work/slips.jsonl" >>"$work/oldOne.ms"
    time_ms "$old" --batch -f "$format" "$work/slips.jsonl" >>"$work/old.ms"
    time_ms "$new" --batch -f "$format" --jobs 1 "$newSlips" >>"$work/one.ms"
    time_ms "$new" --batch -f "$format" "$newSlips" >>"$work/all.ms"
    [[ -z $peer ]] || time_ms "${peerCommand[@]}" "$work/slips.jsonl" >>"$work/peer.ms"
done
oldMs=$(median <"$work/old.ms")
oldOneMs=$(median <"$work/oldOne.ms")
oneMs=$(median <"$work/one.ms")
allMs=$(median <"$work/all.ms")
peerMs=$([[ -z $peer ]] && echo 0 || median <"$work/peer.ms")
cores=$(getconf _NPROCESSORS_ONLN)
awk -v p="$oldOneMs" -v o="$oldMs" -v s="$oneMs" -v a="$allMs" -v q="$peerMs" -v n="$slips" -v r="$runs" \
    -v c="$cores" -v f="$format" -v w="${workload[*]:-won and placed}${paid:+, the new build given paid $paid}" 'BEGIN {
    printf "%d slips (%s), -f %s, median of %d runs each, %d online cores\n", n, w, f, r, c
    printf "  old --batch --jobs 1         %7.0f ms  %8.0f slips/s\n", p, n / p * 1000
    printf "  old --batch (default)        %7.0f ms  %8.0f slips/s\n", o, n / o * 1000
    printf "  new --batch --jobs 1         %7.0f ms  %8.0f slips/s  %.2fx old --jobs 1\n", s, n / s * 1000, p / s
    printf "  new --batch (default)        %7.0f ms  %8.0f slips/s  %.2fx old, %.2fx new --jobs 1\n", a, n / a * 1000, o / a, s / a
    if (q > 0)
        printf "  peer (its start included)    %7.0f ms  %8.0f slips/s  new --jobs 1 %.2fx the peer\n", q, n / q * 1000, q / s
}'
