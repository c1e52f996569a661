#!/bin/bash
# The program's command line, answered before any window exists: run with
# no display at all, --help and --version must still answer and exit, an
# argument the program does not take must be refused with its usage, and
# no argument (or a session manager's -session) must reach the windowing
# layer as before.
#
#   command_line.sh PROGRAM
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: ${0##*/} PROGRAM" >&2; exit 2; }
program=$1
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
ulimit -c 0

# Runs the program with no display; its status in $code, its output in
# $work/out and $work/err. Qt is told to use X11, which then cannot start,
# so whatever reaches the windowing layer ends in Qt's own complaint. The
# subshell, kept from exec'ing the program by its exit, tells of Qt's abort
# into the captured output rather than this test's.
run() {
    code=0
    (env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@"; exit $?) \
        </dev/null >"$work/out" 2>"$work/err" || code=$?
}

usage='Usage: kivrano [--help | --version]'
version='Kivrano Version 1.5
Copyright (C) 2026 The Kivrano developers'

run --help
[ "$code" -eq 0 ] || fail "--help exited $code"
[ "$(head -n1 "$work/out")" = "$usage" ] || fail "--help does not begin with the usage: $(head -n1 "$work/out")"
for option in --help --version; do
    grep -q -- "^  $option " "$work/out" || fail "--help does not list $option"
done
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"

run --version
[ "$code" -eq 0 ] || fail "--version exited $code"
[ "$(cat "$work/out")" = "$version" ] || fail "--version printed: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--version wrote to standard error: $(cat "$work/err")"

# Arguments, then the line that must name the first one refused.
refused=(
    "--bogus|kivrano: unknown option '--bogus'"
    "-h|kivrano: unknown option '-h'"
    "--help=all|kivrano: unknown option '--help=all'"
    "--version --verbose|kivrano: unknown option '--verbose'"
    "notes.txt|kivrano: unexpected argument 'notes.txt'"
    "-session|kivrano: unknown option '-session'"
    "-- notes.txt|kivrano: unknown option '--'"
)
for case in "${refused[@]}"; do
    read -r -a arguments <<<"${case%%|*}"
    run "${arguments[@]}"
    [ "$code" -eq 2 ] || fail "${arguments[*]}: exited $code, not 2"
    [ ! -s "$work/out" ] || fail "${arguments[*]}: wrote to standard output: $(cat "$work/out")"
    [ "$(sed -n 1p "$work/err")" = "${case#*|}" ] || fail "${arguments[*]}: said $(sed -n 1p "$work/err")"
    [ "$(sed -n 2p "$work/err")" = "$usage" ] || fail "${arguments[*]}: no usage after the error line"
done

# An answer nobody could read is not a success.
code=0
"$program" --version >/dev/full 2>"$work/err" || code=$?
[ "$code" -eq 1 ] || fail "--version into a full disk exited $code"
grep -q 'cannot write' "$work/err" || fail "--version into a full disk said: $(cat "$work/err")"

# Reaching the windowing layer with no display ends in one plain line and
# status 1, not in Qt's abort.
for arguments in "" "--" "-session 10d2f3e8a_1798156800_1"; do
    read -r -a arguments <<<"$arguments"
    run "${arguments[@]}"
    grep -q 'could not connect to display' "$work/err" \
        || fail "'${arguments[*]}' did not reach the windowing layer (status $code): $(cat "$work/err")"
    ! grep -q "$usage" "$work/err" || fail "'${arguments[*]}' was refused"
    [ "$code" -eq 1 ] || fail "'${arguments[*]}' with no display exited $code, not 1"
    [ "$(tail -n1 "$work/err")" = "kivrano: no window can be opened: no display answers (see DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM)" ] \
        || fail "'${arguments[*]}' with no display ended with: $(tail -n1 "$work/err")"
done

exit $status
