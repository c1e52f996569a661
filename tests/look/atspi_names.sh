#!/bin/bash
# The real program under Xvfb on a private session bus, read through AT-SPI
# as a screen reader reads it by SCRIPT (atspi_names.py unless named), a
# Python script beside this one, given ARG...
#
#   atspi_names.sh BINARY SOURCE_DIR [SCRIPT [ARG...]]
set -euo pipefail

if [ -z "${KIVRANO_PRIVATE_BUS:-}" ]; then
    # The accessibility bus is started on demand by the session bus.
    KIVRANO_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
binary=$1 source_dir=$2 script=${3:-atspi_names.py}
shift $(($# < 3 ? $# : 3))

work=$(mktemp -d)
xvfb_pid= app_pid=
cleanup() {
    for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    for pid in $app_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
    rm -rf -- "$work"
}
trap cleanup EXIT

# A free display of our own; Xvfb says which once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 15))
until [ -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=:$(cat "$work/display")

mkdir -m 700 "$work/runtime"
# Qt speaks AT-SPI when asked to, without waiting for a screen reader.
env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$work/runtime" \
    HOME="$work" XDG_STATE_HOME="$work/state" "$binary" >"$work/kivrano.out" 2>&1 &
app_pid=$!
# Debian's python, which has pyatspi; another python3 may come first on PATH.
status=0
/usr/bin/python3 "$source_dir/tests/look/$script" "$@" || status=$?
[ "$status" -eq 0 ] || sed 's/^/kivrano: /' "$work/kivrano.out" >&2
exit "$status"
