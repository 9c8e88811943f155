#!/usr/bin/env bash
# Checks that the window program prints its help (naming its user guide) and its version and
# ends with 0, that it ends with 1 and the usage for an option it does not know, on a machine
# with no display at all, where reaching the window system would fail; and that started there
# without options it ends with 1, Qt's reason and a line of its own, instead of aborting.
#   check-help.sh PROGRAM VERSION
set -euo pipefail
program=${1:?usage: check-help.sh PROGRAM VERSION}
version=${2:?usage: check-help.sh PROGRAM VERSION}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs the program without a display; prints its standard output, fails on any other status than 0.
run() {
    local out status=0
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@" 2>"$work/stderr") ||
        status=$?
    [[ $status -eq 0 ]] || fail "$* ended with status $status: $(head -n 5 "$work/stderr")"
    printf '%s\n' "$out"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

help=$(run --help)
grep -q '^Usage: .*tallimo \[options\]$' <<<"$help" || fail "--help: no usage line: $help"
grep -qE '^  -V, --version ' <<<"$help" || fail "--help: no -V, --version: $help"
grep -qE '^  -h, --help ' <<<"$help" || fail "--help: no -h, --help: $help"
grep -qE '/share/doc/tallimo/guide\.html$' <<<"$help" || fail "--help names no user guide: $help"
[[ "$(run -h)" == "$help" ]] || fail "-h differs from --help"
for option in --version -V; do
    [[ "$(run "$option")" == "tallimo $version" ]] || fail "$option: $(run "$option")"
done
all=$(run --help-all)
grep -qE '^  --platform ' <<<"$all" || fail "--help-all lists no Qt option: $all"
# Qt's own options, with their values, pass the reading before the window system.
[[ "$(run -platform xcb -display :99 -style=fusion -reverse --version)" == "tallimo $version" ]] ||
    fail "Qt's options before --version were not accepted"

# Runs the program without a display; fails unless it ends with 1, nothing on standard output
# and the message and the usage on standard error.
expect_refused() {
    local message=$1
    shift
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@" >"$work/stdout" \
        2>"$work/stderr" || status=$?
    [[ $status -eq 1 ]] || fail "$* ended with status $status, not 1: $(head -n 5 "$work/stderr")"
    [[ ! -s "$work/stdout" ]] || fail "$*: printed on standard output: $(head -n 5 "$work/stdout")"
    [[ "$(head -n 1 "$work/stderr")" == "tallimo: $message" ]] || fail "$*: message: $(head -n 1 "$work/stderr")"
    grep -q '^Usage: .*tallimo \[options\]$' "$work/stderr" || fail "$*: no usage: $(cat "$work/stderr")"
}
expect_refused "Unknown option 'bogus'." --bogus
expect_refused "Unknown option 'bogus'." -bogus
expect_refused "Unknown option 'x'." --version -x
expect_refused "Unknown option 'bogus'." -platform offscreen --bogus
expect_refused "Missing value after '-platform'." -platform
# Started without a display, with the platform chosen or left to Qt, and on a platform that
# does not exist: Qt's reason, the program's own line last, status 1 and no core.
expect_no_window() {
    local reason=$1
    shift
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" timeout 20 "$program" >"$work/stdout" \
        2>"$work/stderr" || status=$?
    [[ $status -eq 1 ]] || fail "$* without a display ended with status $status, not 1: $(cat "$work/stderr")"
    [[ ! -s "$work/stdout" ]] || fail "$*: printed on standard output: $(head -n 5 "$work/stdout")"
    grep -qF "$reason" "$work/stderr" || fail "$*: not Qt's reason ($reason): $(cat "$work/stderr")"
    grep -qF 'no Qt platform plugin could be initialized' "$work/stderr" || fail "$*: $(cat "$work/stderr")"
    [[ "$(tail -n 1 "$work/stderr")" == "tallimo: the calculator window cannot be opened without a display"* ]] ||
        fail "$*: the last line is not the program's own: $(tail -n 1 "$work/stderr")"
}
expect_no_window 'could not connect to display' QT_QPA_PLATFORM=xcb
expect_no_window 'could not connect to display' -u QT_QPA_PLATFORM
expect_no_window 'Could not find the Qt platform plugin "nonesuch"' QT_QPA_PLATFORM=nonesuch
echo "PASS: help and version, options not understood, and no window, without a display"
