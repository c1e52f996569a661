#!/bin/bash
# F1 in the installed program opens the installed help.
#
#   help_lookup.sh STAGE PREFIX BINDIR
#
# STAGE holds an install made with DESTDIR=STAGE. Next to the installed
# program there is no help file, so it can only come from the data folder
# compiled into the program. A private mount namespace lays STAGE's files
# over the real PREFIX for the program alone, which then runs from BINDIR
# exactly as an installed copy would; press F1 on a private X display and
# the help window must open. Had the build compiled in another folder than
# the one its files are installed to, no help would show.
#
# Exits 77 (skipped) where the namespace cannot be had, or where a Kivrano
# installed on this machine could answer in place of the staged one.
set -euo pipefail
# shellcheck source=../support/xvfb.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/../support/xvfb.sh"

[ $# -eq 3 ] || { echo "usage: ${0##*/} STAGE PREFIX BINDIR" >&2; exit 2; }
stage=$1 prefix=$2 bindir=$3
# The title help/kivrano.hhp gives; the window shows only once the file has
# been found and read.
help_title='Kivrano Help'
skip() {
    echo "SKIP: $*"
    exit 77
}
die() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -x "$stage$bindir/kivrano" ] || die "no installed program at $stage$bindir/kivrano"
[ ! -e "$stage$bindir/kivrano.chm" ] || die "a help file lies next to the installed program, so this proves nothing"

# The overlay needs an existing folder to sit on.
base=$prefix
while [ ! -d "$base" ]; do base=$(dirname -- "$base"); done
[ "$base" != / ] || skip "nothing of $prefix exists on this machine to lay the staged files over"
found=$(find "$base" -xdev -name kivrano.chm -print -quit 2>/dev/null || true)
[ -z "$found" ] || skip "$found on this machine could answer F1 in place of the staged help"
unshare --mount --propagation private \
    mount -t overlay kivrano-stage -o "lowerdir=$stage$base:$base" "$base" 2>/dev/null \
    || skip "cannot lay the staged files over $base in a private mount namespace (needs root)"

work=$(mktemp -d)
pids=()
xvfb_pid=
finish() {
    for pid in "${pids[@]}" $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf -- "$work"
}
trap finish EXIT

start_xvfb "$work" || die "no X display"

# Without --fork, unshare and bash each exec the next, so $! ends up the program's id.
(cd / && QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8 exec unshare --mount --propagation private \
    bash -c 'mount -t overlay kivrano-stage -o "lowerdir=$1:$2" "$2" && exec "$3"' \
    overlay "$stage$base" "$base" "$bindir/kivrano") >"$work/kivrano.log" 2>&1 &
pids+=($!)
program=$!

window=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$program" --name . | head -n1) \
    || { cat "$work/kivrano.log" >&2; die "the installed program showed no window"; }
xdotool windowfocus --sync "$window"
xdotool key F1
timeout 20 xdotool search --sync --all --onlyvisible --pid "$program" --name "^$help_title\$" >/dev/null \
    || { cat "$work/kivrano.log" >&2; die "F1 opened no '$help_title' window: the installed program did not find its help"; }
kill -0 "$program" 2>/dev/null || die "the installed program ended"
echo "F1 in $bindir/kivrano opened '$help_title' from the installed data folder"
