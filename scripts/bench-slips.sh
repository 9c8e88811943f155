#!/usr/bin/env bash
# Writes COUNT slips, one JSON line each, the benchmarks' workloads, to standard output:
#   scripts/bench-slips.sh [--all-won | --desk] [--escaped] COUNT
# By default eight selections each way, won and placed, settled as every fold size; with
# --all-won every selection won. With --desk a settlement desk's mix: 60 % singles and
# doubles, 25 % Yankees and Lucky 15s, 15 % bigger bets (Super Yankee, Heinz, Goliath), half
# each way, with losers, voids, placed selections and Rule 4 deductions, each slip with its
# id. With --escaped the slips are written as Python's json.dumps writes them by default,
# every character beyond ASCII as an escape: the "£" as \u00a3.
set -euo pipefail
workload=mixed
escaped=0
while [[ $# -gt 0 && $1 == --* ]]; do
    case $1 in
    --all-won) workload=all-won ;;
    --desk) workload=desk ;;
    --escaped) escaped=1 ;;
    *)
        echo "unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [--all-won | --desk] [--escaped] COUNT" >&2
    exit 2
fi
LC_ALL=C awk -v count="$1" -v workload="$workload" 'BEGIN {
    region = "\"region\": {\"currency\": \"£\", \"layout\": 0, \"digits\": 2, \"thousands\": \",\", \"decimal\": \".\"}"
    for (n = 0; n < count; n++) {
        if (workload != "desk") {
            s = "{\"stake\": \"0.50\", \"mode\": \"each-way\", \"selections\": ["
            for (i = 0; i < 8; i++)
                s = s (i ? ", " : "") "{\"price\": \"" (1 + (n * 7 + i * 13) % 19) "/" (1 + (n + i) % 4) "\", \"result\": \"" \
                    ((workload == "all-won" || (n + i) % 3) ? "won" : "placed") "\", \"terms\": \"" ((n + i) % 2 ? "1/4" : "1/5") "\"}"
            print s "], " region "}"
            continue
        }
        # Of every 20 slips: 6 singles, 6 doubles, 3 Yankees, 2 Lucky 15s, a Super Yankee, a
        # Heinz and a Goliath.
        r = n % 20
        if (r < 6) { bet = "singles"; size = 1 }
        else if (r < 12) { bet = "doubles"; size = 2 }
        else if (r < 15) { bet = "yankee"; size = 4 }
        else if (r < 17) { bet = "lucky15"; size = 4 }
        else if (r == 17) { bet = "super-yankee"; size = 5 }
        else if (r == 18) { bet = "heinz"; size = 6 }
        else { bet = "goliath"; size = 8 }
        s = "{\"id\": \"slip-" n "\", \"bet\": \"" bet "\", \"stake\": \"" (n % 3 ? "0.50" : "2") "\", \"mode\": \"" \
            (n % 2 ? "each-way" : "win") "\", \"selections\": ["
        for (i = 0; i < size; i++) {
            k = (n * 3 + i * 7) % 23
            result = k == 0 ? "lost" : k == 1 ? "void" : k % 4 == 2 ? "placed" : "won"
            s = s (i ? ", " : "") "{\"price\": \"" (1 + (n * 7 + i * 13) % 19) "/" (1 + (n + i) % 4) "\", \"result\": \"" result \
                "\", \"terms\": \"" ((n + i) % 2 ? "1/4" : "1/5") "\"" ((n + i) % 9 == 4 ? ", \"rule4\": " (5 * (1 + (n + i) % 5)) : "") "}"
        }
        print s "], " region "}"
    }
}' | if [[ $escaped == 1 ]]; then sed 's/£/\\u00a3/g'; else cat; fi
