#!/usr/bin/env bash
# Checks that a manual page documents exactly the options that its program's --help prints.
#   check-man-options.sh PAGE PROGRAM
# The page's options are those of the tag lines after each .TP in the OPTIONS section
# (".BR \-f \", \" \-\-format ..."); the program's are those at the start of each indented
# line of its help ("  -f, --format FORMAT   ..."). A value such as FORMAT or N is no option.
set -euo pipefail
page=${1:?usage: check-man-options.sh PAGE PROGRAM}
program=${2:?usage: check-man-options.sh PAGE PROGRAM}

# Prints each option of the lines on standard input once, sorted.
options_of() {
    { grep -oE '(^|[^[:alnum:]-])--?[[:alnum:]?][[:alnum:]-]*' || true; } | sed -E 's/^[^-]+//' | LC_ALL=C sort -u
}

page_options=$(
    awk '
        /^\.SH/ { in_options = ($0 ~ /^\.SH "?OPTIONS"?$/); next }
        in_options && tag { print; tag = 0; next }
        in_options && /^\.TP/ { tag = 1 }
    ' "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' | options_of
)

help=$(timeout 20 "$program" --help) || {
    echo "FAIL: $program --help ended with status $?" >&2
    exit 1
}
# The option column: an indented line that starts with a dash, up to the first gap of two
# spaces, where its description starts.
help_options=$({ grep -E '^[[:space:]]+-' <<<"$help" || true; } | sed -E 's/^[[:space:]]+//; s/ {2,}.*//' | options_of)

if [[ "$page_options" != "$help_options" ]]; then
    echo "FAIL: $(basename "$page") and $(basename "$program") --help list different options" >&2
    diff <(echo "$page_options") <(echo "$help_options") | sed -e 's/^</  only in the page:/' -e 's/^>/  only in --help:/' |
        grep -E 'only in [^:]*: .' >&2
    exit 1
fi
echo "PASS: $(basename "$page"): $(tr '\n' ' ' <<<"$page_options")"
