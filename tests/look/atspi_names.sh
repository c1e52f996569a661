#!/bin/bash
# The real program under Xvfb on a private session bus, read through AT-SPI
# as a screen reader reads it by SCRIPT (atspi_names.py unless named), a
# Python script beside this one, given ARG...
#
#   atspi_names.sh BINARY SOURCE_DIR [SCRIPT [ARG...]]
#
# KIVRANO_THEME, such as gtk3, names the Qt platform theme the program runs
# under, as a desktop may set it for every Qt program.
set -euo pipefail
theme=${KIVRANO_THEME:-}

if [ -z "${KIVRANO_PRIVATE_BUS:-}" ]; then
    # The accessibility bus is started on demand by the session bus, and
    # leaves its socket in the runtime folder (else in HOME's cache): one of
    # this run's own, so that two runs side by side do not take each
    # other's.
    runtime=$(mktemp -d)
    status=0
    XDG_RUNTIME_DIR=$runtime KIVRANO_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf -- "$runtime"
    exit "$status"
fi
binary=$1 source_dir=$2 script=${3:-atspi_names.py}
shift $(($# < 3 ? $# : 3))

# shellcheck source=../support/xvfb.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/../support/xvfb.sh"

work=$(mktemp -d)
xvfb_pid= app_pid=
cleanup() {
    for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    for pid in $app_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
    rm -rf -- "$work"
}
trap cleanup EXIT

start_xvfb "$work" || exit 1

mkdir -m 700 "$work/runtime"
# Qt speaks AT-SPI when asked to, without waiting for a screen reader.
env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$work/runtime" \
    HOME="$work" XDG_STATE_HOME="$work/state" ${theme:+QT_QPA_PLATFORMTHEME="$theme"} \
    "$binary" >"$work/kivrano.out" 2>&1 &
app_pid=$!
# Debian's python, which has pyatspi; another python3 may come first on PATH.
status=0
KIVRANO_PID=$app_pid KIVRANO_THEME=$theme /usr/bin/python3 "$source_dir/tests/look/$script" "$@" || status=$?
[ "$status" -eq 0 ] || sed 's/^/kivrano: /' "$work/kivrano.out" >&2
exit "$status"
