#!/bin/bash
# Kivrano as a user meets it: the built program in a real X window, driven
# only by keys and clicks from outside, with the rows on the server checked
# after every step.
#
#   journey.sh BINARY SOCKET SOURCE_DIR ARTEFACT_DIR [WINDOW_MANAGER]
#
# WINDOW_MANAGER, xfwm4 or openbox, runs on the X server too; without one the
# bare server is all there is. Screenshots go to ARTEFACT_DIR, and on failure
# also failure.png and the program's output.
set -euo pipefail
# Most checks run inside $(...); a failure there must end them too.
shopt -s inherit_errexit

if [ $# -ne 4 ] && [ $# -ne 5 ]; then
    echo "usage: ${0##*/} BINARY SOCKET SOURCE_DIR ARTEFACT_DIR [xfwm4|openbox]" >&2
    exit 2
fi
binary=$1 sock=$2 source_dir=$3 artefacts=$4 wm=${5:-}
case $wm in
'' | xfwm4 | openbox) ;;
*)
    echo "${0##*/}: unknown window manager '$wm'" >&2
    exit 2
    ;;
esac
# shellcheck source=SCRIPTDIR/common.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/common.sh"
# The texts typed and compared below are UTF-8.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

login=kivrano_e2e
# Goes to the server as typed, so a space and both quotes must survive.
password="e2e pa'ss \"w"
admin=(mariadb --no-defaults --socket="$sock" --user="$(id -un)" --default-character-set=utf8mb4
    --batch --skip-column-names)

# Every wait is bounded by this many seconds.
patience=15

step="setting up"
work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
main=

cleanup() {
    local pid
    # The window manager leads a session of its own, with its helpers in it.
    [ -z "$wm_pid" ] || kill -- "-$wm_pid" 2>/dev/null || true
    for pid in $app_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $app_pid $wm_pid $xvfb_pid; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Microseconds since the epoch.
now() {
    echo "${EPOCHREALTIME/[.,]/}"
}
started=$(now)

note() {
    local tenths=$((($(now) - started) / 100000))
    printf '[%3d.%ds] %s\n' $((tenths / 10)) $((tenths % 10)) "$*"
}

fail() {
    echo "journey: FAILED at step '$step': $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        echo "visible windows:" >&2
        visible_windows | sed 's/^/  /' >&2 || true
        if import -window root "$artefacts/failure.png" 2>/dev/null; then
            echo "screenshot: $artefacts/failure.png" >&2
        fi
    fi
    for stream in out err; do
        if [ -s "$work/kivrano.$stream" ]; then
            cp -- "$work/kivrano.$stream" "$artefacts/kivrano.$stream.txt"
            echo "kivrano's std$stream:" >&2
            sed 's/^/  /' "$work/kivrano.$stream" >&2
        fi
    done
    exit 1
}

begin() {
    step=$1
    note "$step"
}

app_alive() {
    running "$app_pid"
}

check_alive() {
    app_alive && return 0
    # Only the shell that started it can learn its status.
    [ "$BASHPID" = "$$" ] || fail "kivrano is no longer running"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    fail "kivrano exited unexpectedly with status $status"
}

# --- the server -----------------------------------------------------------

# Batch output shows a newline as \n and a backslash as \\.
rows() {
    sql "SELECT DateTaken, Subject, Keywords, Notes, Remarks FROM kivrano_info ORDER BY Subject"
}

expect_rows() {
    local expected actual
    expected=$(printf '%s\n' "$@")
    actual=$(rows)
    [ "$actual" = "$expected" ] ||
        fail "the table holds
$actual
but should hold
$expected"
}

# Each command opens its own connection; none may stay open afterwards.
expect_no_connections() {
    local deadline=$((SECONDS + 5)) open
    while :; do
        open=$(sql "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '$login'")
        [ "$open" = 0 ] && return
        [ "$SECONDS" -lt "$deadline" ] || fail "$login still holds $open connection(s) to the server"
        sleep 0.1
    done
}

# --- windows --------------------------------------------------------------

# "id name" for each mapped window of the program; menus have no name of
# their own. A window manager maps windows of its own, which do not count.
visible_windows() {
    local id
    [ -n "$app_pid" ] || return 0
    for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        printf '%s %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

# Prints the id of a mapped window titled exactly $1, once there is one;
# $2 says what it means if none comes.
await_window() {
    local title=$1 missing=${2:-} deadline=$((SECONDS + patience)) id name
    while :; do
        check_alive
        while read -r id name; do
            if [ "$name" = "$title" ]; then
                echo "$id"
                return
            fi
        done < <(visible_windows)
        [ "$SECONDS" -lt "$deadline" ] || fail "no window titled '$title' appeared within $patience s${missing:+: $missing}"
        sleep 0.1
    done
}

await_gone() {
    local id=$1 what=$2 deadline=$((SECONDS + patience))
    while grep -q "^$id " <<<"$(visible_windows)"; do
        check_alive
        [ "$SECONDS" -lt "$deadline" ] || fail "$what is still open after $patience s"
        sleep 0.1
    done
}

# A window other than the notes and help windows, e.g. a message box.
stray_window() {
    local id name
    while read -r id name; do
        [ "$id" = "$main" ] || [ "$name" = "Kivrano Help" ] || {
            echo "'$name'"
            return
        }
    done < <(visible_windows)
}

expect_no_box() {
    local deadline stray
    deadline=$(($(now) + $1 * 1000000))
    while [ "$(now)" -lt "$deadline" ]; do
        check_alive
        stray=$(stray_window)
        [ -z "$stray" ] || fail "a window $stray appeared where none was expected"
        sleep 0.1
    done
}

# A message box titled $1 must appear and take the keyboard; prints its id.
expect_box() {
    local title=$1 id
    id=$(await_window "$title")
    expect_focus "$id" "the box '$title'"
    echo "$id"
}

# Gives a window the keyboard as a user going to it would: a window manager
# is asked, as a taskbar would; with none, raising and focusing it is what
# another program taking the keyboard does.
focus_window() {
    if [ -n "$wm" ]; then
        # xdotool complains of a property it does not need.
        xdotool windowactivate --sync "$1" 2>/dev/null
    else
        xdotool windowraise "$1"
        xdotool windowfocus --sync "$1"
    fi
}

# Over to window $1 and its keyboard ($2 says which window that is), as
# Alt+Tab does under a window manager, and another program taking the
# keyboard does without one. Alt+Tab goes to the window that had the
# keyboard last.
switch_window() {
    if [ -n "$wm" ]; then
        xdotool key alt+Tab
    else
        focus_window "$1"
    fi
    expect_focus "$1" "$2"
}

# Once a window the program opened has closed, the notes window must have
# the keyboard again, with or without a window manager.
expect_keyboard_back() {
    expect_focus "$main" "the notes window, once $1 closed,"
}

expect_focus() {
    local id=$1 what=$2 deadline=$((SECONDS + patience))
    until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ]; do
        check_alive
        [ "$SECONDS" -lt "$deadline" ] || fail "$what did not take the keyboard focus within $patience s"
        sleep 0.1
    done
}

# $1 the box, $2 the key.
answer_with_key() {
    xdotool key "$2"
    await_gone "$1" "the box answered with $2"
    expect_keyboard_back "the box answered with $2"
}

answer_with_enter() {
    answer_with_key "$1" Return
}

# "x y width height" of a window's inside on the screen. (xdotool's own
# answer counts a window manager's frame twice.)
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ +Width:/ { w = $NF } /^ +Height:/ { h = $NF } END { print x, y, w, h }'
}

# A window's centre must be on the notes window's, give or take a pixel or
# two of rounding and frames.
expect_centred() {
    local id=$1 what=$2 x y width height main_x main_y main_width main_height dx dy
    read -r x y width height < <(geometry "$id")
    read -r main_x main_y main_width main_height < <(geometry "$main")
    # Twice the offset, to stay in whole pixels.
    dx=$((2 * x + width - 2 * main_x - main_width))
    dy=$((2 * y + height - 2 * main_y - main_height))
    if [ "${dx#-}" -gt 6 ] || [ "${dy#-}" -gt 6 ]; then
        fail "$what is $((dx / 2)),$((dy / 2)) px off the notes window's centre"
    fi
}

# "x y width height" of a window with the frame a window manager gave it.
outer_geometry() {
    local x y width height left=0 right=0 top=0 bottom=0
    read -r x y width height < <(geometry "$1")
    [ -z "$wm" ] || read -r left right top bottom < <(frame_extents "$1")
    echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# Whole on the 1280 x 1024 screen, frame and all, once the window manager
# has framed it and the program has seen how big the frame is.
expect_on_screen() {
    local id=$1 what=$2 x y width height deadline=$((SECONDS + 5))
    while read -r x y width height < <(outer_geometry "$id") &&
        { [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + width)) -gt 1280 ] || [ $((y + height)) -gt 1024 ]; }; do
        check_alive
        [ "$SECONDS" -lt "$deadline" ] || fail "$what at $x,$y (${width}x$height) is not whole on the screen"
        sleep 0.1
    done
}

# Help must lie whole on the screen with at least half of it outside the
# notes window, which the screen has room for wherever the notes window is.
expect_beside() {
    local id=$1 x y width height main_x main_y main_width main_height across down
    expect_on_screen "$id" "the help window"
    read -r x y width height < <(outer_geometry "$id")
    read -r main_x main_y main_width main_height < <(outer_geometry "$main")
    across=$(($(min $((x + width)) $((main_x + main_width))) - $(max "$x" "$main_x")))
    down=$(($(min $((y + height)) $((main_y + main_height))) - $(max "$y" "$main_y")))
    if [ "$across" -gt 0 ] && [ "$down" -gt 0 ] && [ $((2 * across * down)) -gt $((width * height)) ]; then
        fail "help at $x,$y covers ${across}x$down of the notes window at $main_x,$main_y: more than half of it"
    fi
}

min() {
    echo $(($1 < $2 ? $1 : $2))
}

max() {
    echo $(($1 > $2 ? $1 : $2))
}

# The notes window's inside must come to $1,$2 (the window manager may take
# a moment to move it).
expect_at() {
    local deadline=$((SECONDS + patience)) x y
    while read -r x y _ < <(geometry "$main") && [ "$x $y" != "$1 $2" ]; do
        check_alive
        [ "$SECONDS" -lt "$deadline" ] || fail "the notes window is at $x,$y, not $1,$2"
        sleep 0.1
    done
}

# A menu's top left corner must lie inside the rectangle "$2 $3 $4 $5".
expect_menu_inside() {
    local menu=$1 what=$6 x y
    read -r x y _ < <(geometry "$menu")
    if [ "$x" -lt "$2" ] || [ "$y" -lt "$3" ] || [ "$x" -ge $(($2 + $4)) ] || [ "$y" -ge $(($3 + $5)) ]; then
        fail "the menu opened at $x,$y, not $what"
    fi
}

# The window's menu opens beside the focused control, given in dialog
# units, or with none at the inside's top left corner, where the title
# bar's menu is.
expect_window_menu() {
    # The control is where the window is now, which a move may have changed.
    local menu=$1 origin_x origin_y
    shift
    read -r origin_x origin_y _ < <(geometry "$main")
    if [ $# -eq 4 ]; then
        # shellcheck disable=SC2046 # four numbers
        expect_menu_inside "$menu" $(rect_of "$@") "beside the focused control"
        return
    fi
    expect_menu_inside "$menu" $((origin_x - 2)) $((origin_y - 2)) 5 5 "at the window's corner: not the window's menu"
}

# Opens the window's menu by key ($1) and chooses an entry by its access
# key ($2); Shift+F10 and the menu key must come from a control with no
# menu of its own, given in dialog units after them, beside which it opens.
window_menu() {
    local key=$1 entry=$2 menu
    shift 2
    xdotool key "$key"
    menu=$(await_window "kivrano" "$key opened no menu")
    expect_window_menu "$menu" "$@"
    xdotool key "$entry"
    await_gone "$menu" "the window's menu"
}

answer_with_click() {
    local id=$1 x y width height
    read -r x y width height < <(geometry "$id")
    # OK is the only button, in the bottom right corner.
    x=$((x + width - 40)) y=$((y + height - 22))
    xdotool mousemove --sync "$x" "$y" click 1
    await_gone "$id" "the box whose OK was clicked at $x,$y"
    expect_keyboard_back "the box whose OK was clicked"
}

shoot() {
    import -window root "$artefacts/$1.png" || fail "could not take screenshot $1"
}

# --- the notes window's layout, from dialog units -------------------------

# Set once the window is up: dialog unit base width and height in pixels.
base_x=0 base_y=0 origin_x=0 origin_y=0

# Centre of a control given in dialog units (x y cx cy), in screen pixels.
centre_of() {
    local left top width height
    left=$(scale "$1" "$base_x" 4)
    top=$(scale "$2" "$base_y" 8)
    width=$(scale "$3" "$base_x" 4)
    height=$(scale "$4" "$base_y" 8)
    echo "$((origin_x + left + width / 2)) $((origin_y + top + height / 2))"
}

# x y cx cy [button]
click_control() {
    local x y
    read -r x y < <(centre_of "$1" "$2" "$3" "$4")
    xdotool mousemove --sync "$x" "$y" click "${5:-1}"
}

# "left top width height" of a control given in dialog units, on the screen.
rect_of() {
    echo "$((origin_x + $(scale "$1" "$base_x" 4))) $((origin_y + $(scale "$2" "$base_y" 8)))" \
        "$(scale "$3" "$base_x" 4) $(scale "$4" "$base_y" 8)"
}

# The controls clicked, in dialog units as the template places them.
date_box=(203 56 47 11)
notes_box=(203 120 250 74)
remarks_box=(203 201 250 41)
search_box=(324 15 75 12)
search_button=(408 15 38 13)
save_button=(173 260 34 14)
delete_button=(235 260 34 14)
logout_button=(270 15 33 12)
list_box=(18 54 138 215)
list_label=(18 41 51 8)

# The list shows one line per subject, each as tall as a line of the
# dialog's font, under a one-pixel frame.
list_row_top() {
    echo "$((origin_y + $(scale "${list_box[1]}" "$base_y" 8) + 1 + $1 * base_y))"
}

list_row_point() {
    echo "$((origin_x + $(scale "${list_box[0]}" "$base_x" 4) + 40)) $(($(list_row_top "$1") + base_y / 2))"
}

# How many rows at the top of the list hold any text, read from a
# screenshot; a text-free row in between ends the count.
list_rows_shown() {
    local shot=$work/list.png x count=0 top darkest
    import -window root "$shot" || fail "could not take a screenshot"
    x=$((origin_x + $(scale "${list_box[0]}" "$base_x" 4) + 2))
    while [ "$count" -lt 10 ]; do
        top=$(list_row_top "$count")
        darkest=$(convert "$shot" -crop "150x$((base_y - 4))+$x+$((top + 2))" +repage \
            -colorspace Gray -format '%[fx:minima]' info:)
        awk -v d="$darkest" 'BEGIN { exit !(d < 0.75) }' || break
        count=$((count + 1))
    done
    echo "$count"
}

# Polled, since the list may not be repainted yet.
expect_list_rows() {
    local shown deadline=$((SECONDS + 5))
    while :; do
        shown=$(list_rows_shown)
        [ "$shown" != "$1" ] || return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the list shows $shown subject(s), not $1"
        sleep 0.2
    done
}

type_text() {
    xdotool type --delay 15 "$1"
}

# xdotool types a character the keyboard map lacks by binding it to a spare
# key for a moment, which races with the program reading the map and can
# drop the character or lose its case. So each one typed here gets a key of
# its own, with its capital on Shift, before the program starts.
give_keys() {
    local map=$work/keymap.xkb symbols=() char upper
    for char in "$@"; do
        upper=${char^^}
        symbols+=("$(printf 'U%04X' "'$char")$([ "$upper" = "$char" ] || printf ',U%04X' "'$upper")")
    done
    xkbcomp -w0 "$DISPLAY" -xkb "$map" || fail "could not read the keyboard map"
    # Keys are named in xkb_keycodes, some through aliases, and get their
    # symbols in xkb_symbols; the new symbols go on keys that have none.
    awk -v wanted="${symbols[*]}" '
        FNR == NR {
            if ($0 ~ /^xkb_/) section = $1
            if (section == "xkb_keycodes" && match($0, /^[ \t]*<[^>]+>[ \t]*=[ \t]*[0-9]+;/)) {
                name = $1; names[++count] = name
            } else if (section == "xkb_keycodes" && $1 == "alias") {
                target = $4; sub(/;$/, "", target); alias[$2] = target
            } else if (section == "xkb_symbols" && $1 == "key") {
                used[($2 in alias) ? alias[$2] : $2] = 1
            }
            next
        }
        { print }
        /^xkb_symbols/ {
            total = split(wanted, symbol, " ")
            for (i = 1; i <= count && n < total; i++)
                if (!(names[i] in used)) printf "    key %s { [ %s ] };\n", names[i], symbol[++n]
            if (n < total) { print "too few spare keys" > "/dev/stderr"; exit 1 }
        }' "$map" "$map" >"$map.new" || fail "could not add keys to the keyboard map"
    xkbcomp -w0 "$map.new" "$DISPLAY" || fail "could not load the extended keyboard map"
}

# --- the window manager ---------------------------------------------------

start_window_manager() {
    local command
    case $wm in
    # xfwm4 keeps its settings behind a session bus.
    xfwm4) command=(dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
    openbox) command=(openbox --sm-disable) ;;
    esac
    # A session of its own, so that cleanup ends its helpers with it; its
    # settings and caches go to a home of its own.
    HOME=$work/home XDG_RUNTIME_DIR=$work/runtime setsid "${command[@]}" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    local deadline=$((SECONDS + patience))
    # Ready once it names itself on the root window.
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        running "$wm_pid" || fail "$wm exited: $(tail -n 3 "$work/wm.log")"
        [ "$SECONDS" -lt "$deadline" ] || fail "$wm was not running within $patience s"
        sleep 0.1
    done
    note "$wm manages the screen"
}

# "left right top bottom" of the frame around a managed window.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,
}

# The close button is the title bar's last, at its right end, about as
# wide as the bar is high.
click_close_button() {
    local x y width height left right top bottom
    read -r x y width height < <(geometry "$main")
    # shellcheck disable=SC2034 # left and bottom are read to skip them
    read -r left right top bottom < <(frame_extents "$main")
    [ -n "$top" ] || fail "$wm gave the notes window no frame"
    xdotool mousemove --sync $((x + width + right - top / 2 - 2)) $((y - top / 2)) click 1
}

# The window manager's frame holding a window: the root's child above it.
frame_of() {
    local id=$1 parent root
    while :; do
        read -r parent root < <(xwininfo -children -id "$id" |
            awk '/Root window id:/ { r = $4 } /Parent window id:/ { p = $4 } END { print p, r }')
        [ "$parent" != "$root" ] || break
        id=$parent
    done
    echo "$id"
}

# Whole and in front of the program's other windows. A window manager hands
# over the focus before it is done restacking, and Openbox grows the frame
# back from the taskbar a while after that. The stacking list ends with the
# top window, after a comma if there are others.
expect_on_top() {
    local id=$1 what=$2 deadline=$((SECONDS + patience)) stacking frame x y width height left right top bottom
    frame=$(frame_of "$id")
    read -r left right top bottom < <(frame_extents "$id")
    until stacking=$(xprop -root _NET_CLIENT_LIST_STACKING) && [ "$(printf '0x%x' "$id")" = "${stacking##* }" ] \
        && read -r x y width height < <(geometry "$id") \
        && [ "$(geometry "$frame")" = "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))" ]; do
        check_alive
        [ "$SECONDS" -lt "$deadline" ] || fail "$what is not whole and in front: $stacking; frame $(geometry "$frame")"
        sleep 0.1
    done
}

window_state() {
    xprop -id "$main" WM_STATE | sed -n 's/.*window state: *//p'
}

expect_window_state() {
    local deadline=$((SECONDS + patience))
    until [ "$(window_state)" = "$1" ]; do
        check_alive
        [ "$SECONDS" -lt "$deadline" ] || fail "the notes window is $(window_state), not $1"
        sleep 0.1
    done
}

# --- the journey ----------------------------------------------------------

mkdir -p -- "$artefacts"
rm -f -- "$artefacts"/*.png "$artefacts"/kivrano.*.txt

begin "0: the server's table and login"
create_table_and_login
# Stored form: an apostrophe is kept as ^ and a backslash as a backquote.
# Lower case first and upper case last, so a list sorted by bytes differs.
sql "INSERT INTO kivrano_info (DateTaken, Subject, Keywords, Notes, Remarks) VALUES
    ('2026-01-05', 'apple pie', 'baking, fruit', 'Mum^s recipe', 'from the red book'),
    ('2026-02-11', 'Zebra crossing', 'roads', 'Look left, then right', 'C:\`maps')"
seeded=("2026-01-05	apple pie	baking, fruit	Mum^s recipe	from the red book"
    "2026-02-11	Zebra crossing	roads	Look left, then right	C:\`maps")
expect_rows "${seeded[@]}"

begin "1: X server and kivrano start"
start_xvfb "$work" || fail "no X display of our own"
note "X server on $DISPLAY"
mkdir -m 700 "$work/runtime" "$work/home"
[ -z "$wm" ] || start_window_manager

give_keys é è ê û ü ï ø ☃ 🙂
env -u SESSION_MANAGER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" MYSQL_UNIX_PORT="$sock" \
    "$binary" >"$work/kivrano.out" 2>"$work/kivrano.err" &
app_pid=$!
main=$(await_window "Kivrano - Press F1 Key for help")

read -r origin_x origin_y width height < <(geometry "$main")
# The window is 473 by 290 dialog units; recover the units from its size.
base_x=$(scale "$width" 4 473)
base_y=$(scale "$height" 8 290)
if [ "$(scale 473 "$base_x" 4)" != "$width" ] || [ "$(scale 290 "$base_y" 8)" != "$height" ]; then
    fail "the window is ${width}x$height, which is not 473x290 dialog units"
fi
note "window ${width}x$height at $origin_x,$origin_y; a dialog unit is $base_x/4 by $base_y/8 px"
expect_focus "$main" "the notes window"
expect_list_rows 0
shoot 01-logged-out

begin "2: log in, first with no login and with a wrong password"
# Login with no login ID is refused in a box, which Escape closes; then
# the keyboard is the notes window's again, in the Login ID box, where the
# refusal puts the focus.
xdotool key Tab Tab Return
box=$(expect_box "Input Error!")
answer_with_key "$box" Escape
type_text "$login"
xdotool key Tab
type_text "wrong"
xdotool key Tab Return
box=$(expect_box "Unable to connect to MySQL Server")
answer_with_click "$box"
expect_list_rows 0
# The keyboard is back, on Login: back to Password, then forward again.
xdotool key shift+Tab ctrl+a
type_text "$password"
xdotool key Tab Return
expect_no_box 2
expect_list_rows 2
expect_no_connections
expect_rows "${seeded[@]}"
# The password was typed, so it is in neither the arguments nor the
# environment of the running program.
for file in cmdline environ; do
    if tr '\0' '\n' <"/proc/$app_pid/$file" | grep -qF -- "$password"; then
        fail "the password shows in /proc/$app_pid/$file"
    fi
done
shoot 02-logged-in

begin "3: add a note with an apostrophe, a backslash and non-ASCII text"
click_control "${date_box[@]}"
type_text "2026-12-22"
xdotool key Tab
type_text "Café l'été \\ soir"
xdotool key Tab
type_text "crème brûlée"
xdotool key Tab
type_text "It's in C:\\temp"
# Enter in Notes starts a new line and presses nothing.
xdotool key Return
type_text "Ünïcødé ☃ 🙂"
xdotool key Tab
type_text "ok"
# The box's own edit menu, by Shift+F10 and by the menu key, opens at the
# caret: copy what is typed, then paste it after a tab (Ctrl+Tab).
read -r left top width height < <(rect_of "${remarks_box[@]}")
xdotool key ctrl+a shift+F10
menu=$(await_window "kivrano" "Shift+F10 opened no menu")
expect_menu_inside "$menu" "$left" "$top" "$width" "$height" "in the Remarks box"
shoot 02a-edit-menu
xdotool key c
await_gone "$menu" "the edit menu"
xdotool key ctrl+End ctrl+Tab Menu
menu=$(await_window "kivrano" "the menu key opened no menu")
expect_menu_inside "$menu" "$left" "$top" "$width" "$height" "in the Remarks box"
xdotool key p
await_gone "$menu" "the edit menu"
xdotool key Tab Return
box=$(expect_box "Query Success!")
answer_with_enter "$box"
# A new note's line break is CR LF; the client shows the CR as it is.
added="2026-12-22	Café l^été \` soir	crème brûlée	It^s in C:\`temp"$'\r'"\\nÜnïcødé ☃ 🙂	ok\\tok"
expect_rows "${seeded[0]}" "$added" "${seeded[1]}"
expect_no_connections
expect_list_rows 3

begin "4: open the note by double-click and change it"
# Sorted without regard to case, the new note is the second of three.
read -r x y < <(list_row_point 1)
xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1
expect_no_box 1
shoot 03-note-open
click_control "${notes_box[@]}"
xdotool key ctrl+a
type_text "Isn't it changed? \\o/"
click_control "${save_button[@]}"
box=$(expect_box "Query Success!")
answer_with_enter "$box"
updated="2026-12-22	Café l^été \` soir	crème brûlée	Isn^t it changed? \`o/	ok\\tok"
expect_rows "${seeded[0]}" "$updated" "${seeded[1]}"
expect_no_connections

begin "5: search for the note and delete it"
click_control "${search_box[@]}"
# Lower case: searching ignores case as subjects do.
type_text "café"
# Enter in the box starts nothing; the Search button does.
xdotool key Return
expect_no_box 1
expect_list_rows 3
xdotool key Tab Return
expect_no_box 1
expect_list_rows 1
shoot 04-searched
read -r x y < <(list_row_point 0)
xdotool mousemove --sync "$x" "$y" click 1
click_control "${delete_button[@]}"
box=$(expect_box "Query Success!")
answer_with_enter "$box"
expect_rows "${seeded[@]}"
expect_no_connections
expect_list_rows 2

begin "6: the window's menu by keyboard from a button and the list, and About"
# From the Search button, which has no menu of its own, beside it. Window
# managers keep Alt+Space for their own window menu; without one it is
# ours, at the window's corner.
click_control "${search_box[@]}"
xdotool key Tab
xdotool key shift+F10
menu=$(await_window "kivrano" "Shift+F10 on a button opened no menu")
expect_window_menu "$menu" "${search_button[@]}"
shoot 05-system-menu
xdotool key a
box=$(expect_box "About Kivrano")
await_gone "$menu" "the system menu"
expect_centred "$box" "the About box"
shoot 06-about
answer_with_enter "$box"
if [ -z "$wm" ]; then
    window_menu alt+space a
    box=$(expect_box "About Kivrano")
    answer_with_enter "$box"
fi
# The menu key in the list, beside its entry; Alt+F4, which the menu shows
# beside Close, closes the About box as its Close would (a window manager
# takes the key; without one the program does).
read -r x y < <(list_row_point 0)
xdotool mousemove --sync "$x" "$y" click 1
window_menu Menu a "${list_box[@]}"
box=$(expect_box "About Kivrano")
answer_with_key "$box" alt+F4
window_menu Menu a "${list_box[@]}"
box=$(expect_box "About Kivrano")
answer_with_key "$box" Escape
# A right click on the window's background, then About, the menu's last
# entry, with the mouse.
click_control "${list_label[@]}" 3
menu=$(await_window "kivrano")
read -r x y width height < <(geometry "$menu")
xdotool mousemove --sync $((x + width / 2)) $((y + height - 12)) click 1
box=$(expect_box "About Kivrano")
answer_with_click "$box"

begin "7: Move from the window's menu, by keyboard"
# The program moves a window 10 px an arrow; a window manager's frame
# stays around it.
step_px=10
click_control "${search_box[@]}"
xdotool key Tab
window_menu shift+F10 m "${search_button[@]}"
xdotool key Right Right Right Right Right Right Down Down Return
expect_at $((origin_x + 6 * step_px)) $((origin_y + 2 * step_px))
# The pointer does not take the window over afterwards.
xdotool mousemove --sync 100 100 sleep 0.2 mousemove --sync 1000 900 sleep 0.5
expect_at $((origin_x + 6 * step_px)) $((origin_y + 2 * step_px))
# Escape puts it back, and never reaches the notes window, which it would
# close. The menu opens beside the button, wherever the window now is.
window_menu shift+F10 m "${search_button[@]}"
xdotool key Left Left Left Up
expect_at $((origin_x + 3 * step_px)) $((origin_y + step_px))
xdotool key Escape
expect_at $((origin_x + 6 * step_px)) $((origin_y + 2 * step_px))
expect_no_box 1
shoot 07-moved
# Far to the left and up, it stops with its frame at the screen's corner.
window_menu shift+F10 m "${search_button[@]}"
xdotool key --delay 2 --repeat 80 Left
xdotool key --delay 2 --repeat 60 Up
xdotool key Return
read -r left right top bottom < <(if [ -n "$wm" ]; then frame_extents "$main"; else echo 0 0 0 0; fi)
expect_at "$left" "$top"

begin "8: help on F1, beside the notes window, wherever that is"
# In the screen's corner, help goes beside it.
xdotool key F1
help=$(await_window "Kivrano Help" "F1 showed no help")
expect_focus "$help" "the help window"
expect_beside "$help"
shoot 08-help-beside-corner
# Ctrl+W closes it, title bar or none, and the keyboard is the notes
# window's again, F1 included; the next F1 places it anew.
xdotool key ctrl+w
await_gone "$help" "the help window after Ctrl+W"
expect_keyboard_back "the help"
# Back where it opened, help goes beside it as far as the screen allows.
xdotool windowmove "$main" "$origin_x" "$origin_y"
expect_at "$origin_x" "$origin_y"
xdotool key F1
help=$(await_window "Kivrano Help" "F1 showed no help")
expect_focus "$help" "the help window"
expect_beside "$help"
shoot 08-help-beside
# Back in the notes window, help stays in view; a second F1 brings it to
# the front.
focus_window "$main"
xdotool key F1
expect_focus "$help" "the help window, on a second F1,"

begin "8a: a keyboard move waits while the help has the keyboard"
# Over to the help and back in the middle of a move: the move goes on,
# and Escape still puts the window back instead of closing it.
focus_window "$main"
window_menu shift+F10 m "${search_button[@]}"
xdotool key Right Right
expect_at $((origin_x + 2 * step_px)) "$origin_y"
switch_window "$help" "the help, switched to during a move,"
switch_window "$main" "the notes window, switched back to during a move,"
xdotool key Right
expect_at $((origin_x + 3 * step_px)) "$origin_y"
xdotool key Escape
expect_at "$origin_x" "$origin_y"
expect_no_box 1
focus_window "$help"
xdotool key ctrl+w
await_gone "$help" "the help window after Ctrl+W"
expect_keyboard_back "the help"

begin "9: the About box opens whole on the screen, wherever the notes window is"
# The notes window pushed partly off each edge of the screen in turn; the
# keyboard focus stays on the Search button.
for corner in "-400 200" "1000 200" "200 -300" "200 880"; do
    read -r x y <<<"$corner"
    xdotool windowmove "$main" "$x" "$y"
    expect_at "$x" "$y"
    # The menu itself is kept on the screen, so not at the window's corner.
    xdotool key shift+F10
    menu=$(await_window "kivrano" "Shift+F10 on a button opened no menu")
    xdotool key a
    box=$(expect_box "About Kivrano")
    await_gone "$menu" "the system menu"
    expect_on_screen "$box" "the About box of a notes window at $x,$y"
    [ "$corner" != "1000 200" ] || shoot 09-about-at-the-edge
    answer_with_enter "$box"
done
xdotool windowmove "$main" "$origin_x" "$origin_y"
expect_at "$origin_x" "$origin_y"

if [ -n "$wm" ]; then
    begin "10: the frame $wm gives the window"
    # A fixed frame with a minimise box and a taskbar entry of its own.
    actions=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
    for action in MINIMIZE CLOSE MOVE; do
        grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || fail "$wm does not let the window $action: $actions"
    done
    for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
        ! grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || fail "$wm lets the fixed window $action"
    done
    ! xprop -id "$main" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the window keeps out of the taskbar"
    shoot 10-frame
    # Minimise from the window's menu, then back as from a taskbar.
    xdotool key shift+F10
    menu=$(await_window "kivrano")
    xdotool key n
    await_gone "$menu" "the system menu"
    expect_window_state Iconic
    xdotool windowactivate "$main" 2>/dev/null
    expect_window_state Normal
    expect_focus "$main" "the restored notes window"
    expect_on_top "$main" "the restored notes window"
fi

if [ -z "$wm" ]; then
    begin "11: log out and leave with Escape"
else
    begin "11: log out and leave with the title bar's close button"
fi
click_control "${logout_button[@]}"
expect_no_box 1
expect_list_rows 0
expect_no_connections
shoot 11-logged-out-again
if [ -z "$wm" ]; then
    xdotool key Escape
    how="Escape"
else
    click_close_button
    how="the close button"
fi
deadline=$((SECONDS + patience))
while app_alive; do
    [ "$SECONDS" -lt "$deadline" ] || fail "kivrano did not exit within $patience s of $how"
    sleep 0.1
done
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" = 0 ] || fail "kivrano exited with status $status"
[ ! -s "$work/kivrano.err" ] || fail "kivrano wrote to stderr"
! grep -qF -- "$password" "$work/kivrano.out" || fail "kivrano printed the password"
expect_rows "${seeded[@]}"

note "journey complete"
