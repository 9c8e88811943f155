#!/usr/bin/env bash
# Runs the real program on a virtual X display, as a user who has never started it, and
# drives it with the keyboard and the mouse.
#   xvfb-tests.sh PROGRAM CASE [SITE_ADDRESS] [TALLIMO_CLI]
# Every wait is bounded; a case that does not reach its end fails instead of hanging.
set -euo pipefail

program=$1
case_name=$2
site=${3:-}
cli=${4:-}

if [[ -z "${TALLIMO_XVFB_DISPLAY_UP:-}" ]]; then
    exec timeout 170 xvfb-run -a -s "-screen 0 1024x768x24" env TALLIMO_XVFB_DISPLAY_UP=1 "$0" "$@"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
    if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
    fi
    if [[ -n "${events_pid:-}" ]]; then
        kill "$events_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A new user: empty home and XDG folders, no browser settings.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset BROWSER DEFAULT_BROWSER SESSION_MANAGER
export QT_QPA_PLATFORM=xcb

# Counts the top-level windows mapped on the display (tooltips, which are override-redirect,
# excluded), from the root window's substructure events.
start_counting_windows() {
    xev -root -event substructure >"$work/events" 2>/dev/null &
    events_pid=$!
    sleep 0.5
}
mapped_windows() {
    grep -A2 '^MapNotify' "$work/events" | grep -c 'override NO' || true
}

start_program() {
    "$program" >"$work/stdout" 2>"$work/stderr" &
    app_pid=$!
}

# Waits (bounded) for a visible window with exactly this name and prints its id.
wait_window() {
    local name=$1
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^${name}\$" | head -n 1) ||
        fail "no window named '$name'"
    echo "$id"
}

# Waits (bounded) for no visible window to have exactly this name; fails with the message if
# one still does.
expect_window_gone() {
    local name=$1 message=$2
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^${name}\$" >/dev/null || return 0
        sleep 0.1
    done
    fail "$message"
}

# Waits (bounded) for the program to end and checks it ended with status 0.
expect_exit_zero() {
    local waited=0
    while kill -0 "$app_pid" 2>/dev/null; do
        ((waited++ < 100)) || fail "the program did not end by itself"
        sleep 0.1
    done
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [[ $status -eq 0 ]] || fail "exit status $status: $(tail -n 40 "$work/stderr")"
}

focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    sleep 0.3
}

# Types a price into the first price edit and chooses Each Way when asked to.
enter_price() {
    local main=$1 price=$2 each_way=${3:-}
    focus "$main"
    xdotool mousemove --window "$main" 165 68 click 1
    xdotool type --delay 30 "$price"
    if [[ -n "$each_way" ]]; then
        # "Each Way", the second item of the bet-mode group.
        xdotool mousemove --window "$main" 480 266 click 1
    fi
    # Away from every control with a hint.
    xdotool mousemove --window "$main" 300 150
}

# Saves the report into a folder while a file-size limit stops every write past a few bytes:
# the save's own checks show "Failed to Save Stream." and the program goes on, instead of
# being ended by SIGXFSZ. The save dialog is Qt's own; it opens in the working folder.
save_under_file_size_limit() {
    command -v xclip >/dev/null || fail "xclip is missing"
    mkdir -p "$work/saved"
    (cd "$work/saved" && exec prlimit --fsize=256 "$program" >"$work/stdout" 2>"$work/stderr") &
    app_pid=$!
    main=$(wait_window "Parlivo - Tallimo")
    enter_price "$main" 5/2
    xdotool key alt+a
    display=$(wait_window "Display")
    focus "$display"
    xdotool key alt+s
    dialog=$(wait_window "Save to File: ")
    focus "$dialog"
    xdotool type --delay 30 report
    xdotool key Return
    box=$(wait_window "Tallimo")
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(tail -n 5 "$work/stderr")"
    # The box's text is selectable: a triple click on it puts the whole line into the
    # primary selection. The text stands right of the icon, near the top.
    focus "$box"
    text=
    for y in 15 20 10 25; do
        xdotool mousemove --window "$box" 80 "$y" click --repeat 3 --delay 80 1
        sleep 0.3
        text=$(timeout 5 xclip -o -selection primary 2>/dev/null) && [[ -n "$text" ]] && break
    done
    [[ -n "$text" ]] || fail "the box's text could not be selected"
    grep -qFx "Failed to Save Stream." <<<"$text" || fail "the box says: $text"
    focus "$box"
    xdotool key Return
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the box"
    # Nothing is left behind: no cut file, no temporary one.
    [[ -z "$(ls -A "$work/saved")" ]] || fail "files left: $(ls -A "$work/saved")"
    focus "$main"
    xdotool key alt+c
    expect_exit_zero
}

# Settles a Trixie at decimal prices through the settlement panel, copies the report from the
# results window and compares it with tallimo-cli's text for the same slip.
settle_trixie_at_decimal_prices() {
    [[ -n "$cli" ]] || fail "tallimo-cli is missing"
    command -v xclip >/dev/null || fail "xclip is missing"
    # The same region for both programs: "." and no currency symbol.
    export LC_ALL=C.UTF-8
    start_program
    main=$(wait_window "Parlivo - Tallimo")
    focus "$main"
    # The prices of selections 1, 2 and 3: the first two in the top panel, the third below.
    local x y price
    for entry in "165 68 3.50" "405 68 2.25" "165 156 6"; do
        read -r x y price <<<"$entry"
        xdotool mousemove --window "$main" "$x" "$y" click 1
        xdotool type --delay 30 "$price"
    done
    # Settle, below the bet mode; the window widens with the panel.
    xdotool mousemove --window "$main" 494 313 click 1
    local waited=0
    until [[ "$(xwininfo -id "$main" | awk '/Width:/{print $2}')" -gt 549 ]]; do
        ((waited++ < 50)) || fail "Settle did not widen the window"
        sleep 0.1
    done
    focus "$main"
    # The Bet list follows Settle in the tab order, then the Prices list; a letter picks an item.
    xdotool key Tab
    xdotool type T
    xdotool key Tab
    xdotool type D
    xdotool mousemove --window "$main" 300 150
    xdotool key alt+a
    display=$(wait_window "Display")
    focus "$display"
    xdotool mousemove --window "$display" 300 200 click 1
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    text=$(timeout 5 xclip -o -selection clipboard) || fail "the report could not be copied"
    expected=$(printf '%s' '{"stake": "0.50", "bet": "trixie",
        "selections": [{"decimal": "3.50"}, {"decimal": "2.25"}, {"decimal": "6"}]}' | "$cli") ||
        fail "tallimo-cli refused the slip"
    [[ "$text" == "$expected" ]] || fail "the report differs from tallimo-cli's:
$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$text"))"
    focus "$main"
    xdotool key alt+c
    expect_exit_zero
}

# With the settlement panel open (Alt+S), a price that cannot be read is named in a box that
# waits for OK, the program goes on, and the price is selected in its edit: typed over with
# "evs", the slip settles as tallimo-cli settles it. New slip (Alt+N) then closes the results.
panel_bad_price_keeps_the_program() {
    [[ -n "$cli" ]] || fail "tallimo-cli is missing"
    command -v xclip >/dev/null || fail "xclip is missing"
    export LC_ALL=C.UTF-8
    start_program
    main=$(wait_window "Parlivo - Tallimo")
    focus "$main"
    xdotool key alt+s
    local waited=0
    until [[ "$(xwininfo -id "$main" | awk '/Width:/{print $2}')" -gt 549 ]]; do
        ((waited++ < 50)) || fail "Alt+S did not open the panel"
        sleep 0.1
    done
    focus "$main"
    # The price of selection 3, in the second selection panel.
    xdotool mousemove --window "$main" 165 156 click 1
    xdotool type --delay 30 "5/0"
    xdotool mousemove --window "$main" 300 150
    xdotool key alt+a
    box=$(wait_window "Tallimo")
    sleep 1
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before OK"
    focus "$box"
    xdotool key Return
    sleep 1
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the box: $(tail -n 5 "$work/stderr")"
    ! xdotool search --onlyvisible --name '^Display$' >/dev/null || fail "the results window is shown"
    focus "$main"
    xdotool type --delay 30 "evs"
    xdotool key alt+a
    display=$(wait_window "Display")
    focus "$display"
    xdotool mousemove --window "$display" 300 200 click 1
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    text=$(timeout 5 xclip -o -selection clipboard) || fail "the report could not be copied"
    expected=$(printf '%s' '{"selections": [null, null, {"price": "evs"}]}' | "$cli") ||
        fail "tallimo-cli refused the slip"
    [[ "$text" == "$expected" ]] || fail "the report differs from tallimo-cli's:
$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$text"))"
    focus "$main"
    xdotool key alt+n
    expect_window_gone Display "New slip left the results window shown"
    focus "$main"
    xdotool key alt+c
    expect_exit_zero
}

case "$case_name" in
starts-with-its-window)
    start_program
    main=$(wait_window "Parlivo - Tallimo")
    info=$(xwininfo -id "$main")
    grep -q 'Width: 549$' <<<"$info" || fail "client width: $(grep Width <<<"$info")"
    grep -q 'Height: 443$' <<<"$info" || fail "client height: $(grep Height <<<"$info")"
    [[ "$(xdotool getwindowname "$main")" == "Parlivo - Tallimo" ]] || fail "caption"
    icons=$(xprop -len 1000000 -id "$main" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    # The sizes a window manager shows, and no larger: all of them go to the X server.
    [[ "$icons" == "Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) " ]] ||
        fail "window icon sizes: $icons"
    # The window cannot be resized: its smallest and largest sizes are the same.
    hints=$(xprop -id "$main" WM_NORMAL_HINTS)
    grep -q 'minimum size: 549 by 443' <<<"$hints" || fail "minimum size: $hints"
    grep -q 'maximum size: 549 by 443' <<<"$hints" || fail "maximum size: $hints"
    ! xdotool search --onlyvisible --name '^Display$' >/dev/null || fail "the results window is shown"
    focus "$main"
    xdotool key alt+c
    expect_exit_zero
    ;;
rejected-price-ends)
    start_counting_windows
    start_program
    main=$(wait_window "Parlivo - Tallimo")
    enter_price "$main" abc
    xdotool key alt+a
    box=$(wait_window "Tallimo")
    # The box waits for OK.
    sleep 1
    kill -0 "$app_pid" || fail "the program ended before OK"
    # It stands in the middle of the screen.
    read -r x y w h < <(xwininfo -id "$box" |
        awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    ((${x} + ${w} / 2 - 512 <= 2 && 512 - ${x} - ${w} / 2 <= 2)) || fail "box not centred across: $x $w"
    ((${y} + ${h} / 2 - 384 <= 2 && 384 - ${y} - ${h} / 2 <= 2)) || fail "box not centred down: $y $h"
    focus "$box"
    xdotool key Return
    expect_exit_zero
    # The calculator, the box and the results window, shown just before the end.
    sleep 0.3
    [[ "$(mapped_windows)" -eq 3 ]] || fail "windows shown: $(mapped_windows)"
    ;;
each-way-second-box-closes)
    start_counting_windows
    start_program
    main=$(wait_window "Parlivo - Tallimo")
    enter_price "$main" abc each-way
    focus "$main"
    xdotool key alt+a
    box=$(wait_window "Tallimo")
    sleep 0.5
    focus "$box"
    xdotool key Return
    # The second box of the place pass closes by itself, and the program ends.
    expect_exit_zero
    sleep 0.3
    echo "windows shown: $(mapped_windows)"
    [[ "$(mapped_windows)" -eq 4 ]] || fail "windows shown (calculator, two boxes, results): $(mapped_windows)"
    ;;
close-ends-with-results)
    start_program
    main=$(wait_window "Parlivo - Tallimo")
    enter_price "$main" 5/2
    xdotool key alt+a
    wait_window "Display" >/dev/null
    focus "$main"
    xdotool key alt+c
    expect_exit_zero
    ;;
results-belong-to-calculator)
    start_program
    main=$(wait_window "Parlivo - Tallimo")
    enter_price "$main" 5/2
    xdotool key alt+a
    display=$(wait_window "Display")
    # First shown in the middle of the screen.
    read -r x y w h < <(xwininfo -id "$display" |
        awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    ((x + w / 2 - 512 <= 2 && 512 - x - w / 2 <= 2)) || fail "results not centred across: $x $w"
    ((y + h / 2 - 384 <= 2 && 384 - y - h / 2 <= 2)) || fail "results not centred down: $y $h"
    # A dialog transient for the calculator window, so no taskbar entry of its own.
    transient=$(xprop -id "$display" WM_TRANSIENT_FOR)
    [[ "$transient" =~ (0x[0-9a-f]+) ]] || fail "no WM_TRANSIENT_FOR: $transient"
    ((BASH_REMATCH[1] == main)) || fail "transient for ${BASH_REMATCH[1]}, not the calculator window $main"
    xprop -id "$display" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' ||
        fail "window type: $(xprop -id "$display" _NET_WM_WINDOW_TYPE)"
    # Moved, closed and shown again, it comes back where it was moved to, still transient.
    xdotool windowmove --sync "$display" 40 30
    focus "$display"
    xdotool key alt+c
    expect_window_gone Display "Close left the results window shown"
    focus "$main"
    xdotool key alt+a
    display=$(wait_window "Display")
    read -r x y < <(xwininfo -id "$display" |
        awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
    [[ "$x $y" == "40 30" ]] || fail "shown again at $x $y"
    xprop -id "$display" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$main")" || fail "transient lost"
    focus "$main"
    xdotool key alt+c
    expect_exit_zero
    ;;
link-opens-browser)
    [[ -n "$site" ]] || fail "the site address is missing"
    mkdir -p "$work/bin"
    cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
STANDIN
    chmod +x "$work/bin/xdg-open"
    export PATH=$work/bin:$PATH
    start_program
    main=$(wait_window "Parlivo - Tallimo")
    focus "$main"
    # The site link, then the strip at the right of the banner that the picture leaves uncovered.
    xdotool mousemove --window "$main" 20 12 click 1
    sleep 0.5
    xdotool mousemove --window "$main" 439 408 click 1
    for _ in $(seq 100); do
        [[ -f "$work/opened" && $(wc -l <"$work/opened") -ge 2 ]] && break
        sleep 0.1
    done
    [[ -f "$work/opened" ]] || fail "the browser was not started"
    expected=$(printf '%s\n%s' "$site" "$site/Casino/")
    [[ "$(cat "$work/opened")" == "$expected" ]] || fail "opened: $(cat "$work/opened")"
    focus "$main"
    xdotool key alt+c
    expect_exit_zero
    ;;
save-under-file-size-limit)
    save_under_file_size_limit
    ;;
settle-trixie-at-decimal-prices)
    settle_trixie_at_decimal_prices
    ;;
panel-bad-price-keeps-the-program)
    panel_bad_price_keeps_the_program
    ;;
unknown-option-ends-with-1)
    # With a display as without one: the message and the usage, status 1 and no window.
    start_counting_windows
    status=0
    timeout 20 "$program" --bogus >"$work/stdout" 2>"$work/stderr" || status=$?
    [[ $status -eq 1 ]] || fail "--bogus ended with status $status: $(head -n 5 "$work/stderr")"
    grep -qFx "tallimo: Unknown option 'bogus'." "$work/stderr" || fail "message: $(cat "$work/stderr")"
    grep -q '^Usage: .*tallimo \[options\]$' "$work/stderr" || fail "no usage: $(cat "$work/stderr")"
    sleep 0.3
    [[ "$(mapped_windows)" -eq 0 ]] || fail "windows shown: $(mapped_windows)"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
