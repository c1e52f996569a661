#!/bin/bash
# Kivrano as a native Wayland client of Weston.
#
#   wayland.sh BINARY SOCKET SOURCE_DIR ARTEFACT_DIR x11|headless|fallback
#
# x11: Weston shows its screen as a window on an Xvfb of our own, and
# xdotool's keys and clicks reach the program through it: log in, save a
# note, open and change one, the About box from the system menu, Escape.
# Wayland gives no client the others' windows, so the notes window is found
# on a screenshot and the steps are checked on the server's rows.
#
# headless: Weston with no output and no seat at all; the program must show
# its window, stay up, and end on SIGTERM as any program does, not crash.
#
# fallback: told to use Wayland where no Wayland platform can start (as in
# a session without qt6-wayland), with an X server at hand as XWayland
# would be: the window must come up on X11.
set -euo pipefail
shopt -s inherit_errexit

if [ $# -ne 5 ] || { [ "$5" != x11 ] && [ "$5" != headless ] && [ "$5" != fallback ]; }; then
    echo "usage: ${0##*/} BINARY SOCKET SOURCE_DIR ARTEFACT_DIR x11|headless|fallback" >&2
    exit 2
fi
binary=$1 sock=$2 source_dir=$3 artefacts=$4 backend=$5
# shellcheck source=SCRIPTDIR/common.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/common.sh"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

login=kivrano_wl
password="wl pa'ss"
admin=(mariadb --no-defaults --socket="$sock" --user="$(id -un)" --batch --skip-column-names)
patience=15

step="setting up"
work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
xvfb_pid=
weston_pid=
app_pid=

cleanup() {
    local pid
    for pid in $app_pid $weston_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

fail() {
    echo "wayland ($backend): FAILED at step '$step': $*" >&2
    if [ -n "${DISPLAY:-}" ] && import -window root "$artefacts/failure.png" 2>/dev/null; then
        echo "screenshot: $artefacts/failure.png" >&2
    fi
    for log in weston kivrano; do
        [ -s "$work/$log.log" ] || continue
        echo "$log said (last lines):" >&2
        tail -n 20 "$work/$log.log" | sed 's/^/  /' >&2
    done
    exit 1
}

begin() {
    step=$1
    echo "[$SECONDS s] $step"
}

check_alive() {
    running "$app_pid" && return 0
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    fail "kivrano exited with status $status"
}

# Polls the command "$@" until it succeeds; $what says what it waits for.
await() {
    local what=$1 deadline=$((SECONDS + patience))
    shift
    until "$@"; do
        [ -z "$app_pid" ] || check_alive
        [ "$SECONDS" -lt "$deadline" ] || fail "$what did not happen within $patience s"
        sleep 0.2
    done
}

start_weston() {
    local options=("$@")
    # No on-screen keyboard: it would pop up over the window at each text
    # box. No animations: windows zoom in, which would mislead the search
    # for the notes window, and fade out, and Weston hands the keyboard back
    # to the window below only once the fading is done.
    printf '%s\n' '[input-method]' 'path=' '[shell]' startup-animation=none animation=none close-animation=none \
        >"$work/weston.ini"
    XDG_RUNTIME_DIR=$work/runtime weston --config="$work/weston.ini" --socket=kivrano-test --idle-time=0 "${options[@]}" \
        >"$work/weston.log" 2>&1 &
    weston_pid=$!
    await "Weston's socket" test -S "$work/runtime/kivrano-test"
}

# DISPLAY is dropped, so the program cannot fall back to X11 unseen. The
# protocol log shows what the compositor tells it, as no window list would.
start_kivrano() {
    env -u DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$work/runtime" \
        WAYLAND_DISPLAY=kivrano-test MYSQL_UNIX_PORT="$sock" WAYLAND_DEBUG=1 "$binary" >"$work/kivrano.log" 2>&1 &
    app_pid=$!
}

mkdir -p -- "$artefacts"
rm -f -- "$artefacts"/*.png

if [ "$backend" = headless ]; then
    begin "kivrano on a headless Weston with no seat"
    start_weston --backend=headless-backend.so
    start_kivrano
    await "a titled window" grep -q 'xdg_toplevel@[0-9]*\.set_title("Kivrano - Press F1 Key for help")' "$work/kivrano.log"
    sleep 3
    check_alive
    kill -TERM "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" -eq 143 ] || fail "kivrano ended with status $status on SIGTERM, not 143"
    echo "kivrano showed its window, stayed up and ended on SIGTERM"
    exit 0
fi

if [ "$backend" = fallback ]; then
    begin "kivrano told to use Wayland, with only X11 to be had"
    start_xvfb "$work" || fail "no X display of our own"
    # No compositor answers on this socket, so Qt's Wayland platform cannot
    # start, as when it is not installed.
    env -u SESSION_MANAGER QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=kivrano-none \
        "$binary" >"$work/kivrano.log" 2>&1 &
    app_pid=$!
    # shellcheck disable=SC2016 # expanded by eval, on each try
    await "the notes window on the X server" \
        eval 'xdotool search --onlyvisible --pid "$app_pid" --name "^Kivrano - Press F1 Key for help\$" >/dev/null'
    import -window root "$artefacts/fallback.png" || fail "could not take a screenshot"
    echo "kivrano fell back to X11"
    exit 0
fi

# --- the server -----------------------------------------------------------

notes_of() {
    sql "SELECT Notes FROM kivrano_info WHERE Subject = '$1'"
}

has_notes() {
    [ "$(notes_of "$1")" = "$2" ]
}

# True once the program has run a statement starting with $1 on a
# connection it has since closed: the step that ran it is done with the
# server.
ran_and_closed() {
    local start=${1//\'/\'\'}
    [ "$(sql "SELECT COUNT(*) FROM mysql.general_log AS ran JOIN mysql.general_log AS closed USING (thread_id)
        WHERE ran.user_host LIKE '${login}[%' AND ran.command_type = 'Query'
        AND LEFT(ran.argument, ${#1}) = '$start' AND closed.command_type = 'Quit'")" -gt 0 ]
}

begin "the server's table and login"
create_table_and_login
sql "INSERT INTO kivrano_info (DateTaken, Subject, Keywords, Notes, Remarks) VALUES
    ('2026-01-05', 'apple pie', 'baking', 'Mum^s recipe', 'red book')"
# Every statement logged, for ran_and_closed.
sql "SET GLOBAL log_output = 'TABLE', general_log = 1"
sql "TRUNCATE TABLE mysql.general_log"

# --- the screen -----------------------------------------------------------

begin "Weston on Xvfb, kivrano on Weston"
start_xvfb "$work" || fail "no X display of our own"
start_weston --backend=x11-backend.so --width=1024 --height=768
# Weston names the X window its screen is shown in.
await "Weston's window" grep -q 'x11 output .*window id' "$work/weston.log"
weston_window=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
xdotool windowfocus --sync "$weston_window"
start_kivrano

shoot() {
    import -window root "$artefacts/$1.png" || fail "could not take a screenshot"
}

# The bounds of the dialog's grey, decoration included, on a screenshot.
dialog_bounds() {
    import -window root "$work/screen.png" &&
        convert "$work/screen.png" -fill black +opaque 'srgb(239,239,239)' -format '%@' info: 2>/dev/null |
        awk -F '[x+]' '{ print $3, $4, $1, $2 }'
}

# The notes window is 473 by 290 dialog units under a title bar the program
# draws itself, with the same thin border on its other three sides.
find_window() {
    local x y width height
    read -r x y width height < <(dialog_bounds)
    base_x=$((4 * width / 473))
    [ "$base_x" -gt 0 ] || return 1
    client_width=$(scale 473 "$base_x" 4)
    border=$(((width - client_width) / 2))
    [ "$border" -le 10 ] || return 1
    base_y=$((8 * (height - 2 * border - 16) / 290))
    client_height=$(scale 290 "$base_y" 8)
    origin_x=$((x + border))
    origin_y=$((y + height - border - client_height))
}

centre_of() {
    echo "$((origin_x + $(scale $(($1 * 2 + $3)) "$base_x" 8))) $((origin_y + $(scale $(($2 * 2 + $4)) "$base_y" 16)))"
}

click_control() {
    local x y
    read -r x y < <(centre_of "$1" "$2" "$3" "$4")
    xdotool mousemove --sync "$x" "$y" click --repeat "${5:-1}" --delay 80 1
}

type_text() {
    xdotool type --delay 30 "$1"
}

date_box=(203 56 47 11)
notes_box=(203 120 250 74)
save_button=(173 260 34 14)
list_box=(18 54 138 215)

# How often the compositor has handed the keyboard to one of the program's
# windows: each new window that takes it, and each one it comes back to.
keyboard_entries() {
    grep -c 'wl_keyboard@[0-9]*\.enter(' "$work/kivrano.log" || true
}

# Waits until the keyboard has moved on from where it was at entry $1.
await_keyboard_moved() {
    # shellcheck disable=SC2016 # expanded by eval, on each try
    await "$2" eval '[ "$(keyboard_entries)" -gt '"$1"' ]'
}

# Runs "$@", which is to open a message box; the box takes the keyboard,
# Enter answers it and the keyboard comes back.
answer_box_of() {
    local entries
    entries=$(keyboard_entries)
    "$@"
    await_keyboard_moved "$entries" "a message box taking the keyboard"
    entries=$(keyboard_entries)
    xdotool key Return
    await_keyboard_moved "$entries" "the keyboard coming back from the message box"
}

await "the notes window on the screen" find_window
echo "window ${client_width}x$client_height at $origin_x,$origin_y; a dialog unit is $base_x/4 by $base_y/8 px"
sleep 0.5
shoot 01-started

begin "log in, by keyboard alone from the box that has the focus at start"
type_text "$login"
xdotool key Tab
type_text "$password"
xdotool key Tab Return
await "the login's listing" ran_and_closed "SELECT Subject FROM kivrano_info"
# The window repaints once the handler returns, which nothing shows.
sleep 0.3
shoot 02-logged-in

begin "save a new note"
# Every field must be filled; Tab goes through them in order.
click_control "${date_box[@]}"
for text in 2026-12-22 "wayland note" weston "typed through Weston" ok; do
    type_text "$text"
    xdotool key Tab
done
answer_box_of click_control "${save_button[@]}"
await "the new note on the server" has_notes "wayland note" "typed through Weston"

begin "open a note by double-click and change it"
# The list is sorted: apple pie is first.
read -r x y < <(centre_of "${list_box[0]}" "${list_box[1]}" "${list_box[2]}" 8)
xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1
await "the note opened" ran_and_closed "SELECT * FROM kivrano_info WHERE Subject='apple pie'"
sleep 0.3
shoot 03-opened
click_control "${notes_box[@]}"
xdotool key ctrl+End
type_text ", with cream"
answer_box_of click_control "${save_button[@]}"
await "the changed note on the server" has_notes "apple pie" "Mum^s recipe, with cream"

begin "About from the system menu, closed with Escape"
xdotool key alt+space
await "the system menu" grep -q 'xdg_surface@[0-9]*\.get_popup(' "$work/kivrano.log"
sleep 0.3
shoot 04-system-menu
entries=$(keyboard_entries)
xdotool key a
await_keyboard_moved "$entries" "the About box taking the keyboard"
grep -q 'set_title("About Kivrano")' "$work/kivrano.log" || fail "the window that took the keyboard is not the About box"
sleep 0.3
shoot 05-about
# Escape closes the About box, not the notes window under it.
entries=$(keyboard_entries)
xdotool key Escape
await_keyboard_moved "$entries" "the keyboard coming back from the About box"
check_alive
shoot 06-about-closed

begin "Escape ends the program"
xdotool key Escape
# Not await: its check that kivrano still runs would call this very exit
# a failure when it falls between two polls.
deadline=$((SECONDS + patience))
while running "$app_pid"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the end of kivrano did not happen within $patience s"
    sleep 0.2
done
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "kivrano ended with status $status"
echo "journey on Wayland complete"
