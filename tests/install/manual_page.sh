#!/bin/bash
# The installed manual page renders without a warning at a terminal's
# width, and documents every option the program's --help lists.
#
#   manual_page.sh PAGE PROGRAM
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: ${0##*/} PAGE PROGRAM" >&2; exit 2; }
page=$1 program=$2
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

[ -s "$page" ] || { echo "FAIL: no manual page at $page" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

MANWIDTH=80 man --warnings -l "$page" >"$work/page" 2>"$work/warnings" || fail "man could not render $page"
[ ! -s "$work/warnings" ] || { fail "rendering $page warned:"; cat "$work/warnings" >&2; }

# The rendered OPTIONS section, down to the next heading.
sed -n '/^OPTIONS$/,/^[A-Z]/{/^[A-Z]/!p}' "$work/page" >"$work/options"
for option in $("$program" --help | sed -n 's/^  \(--[a-z-]*\) .*/\1/p'); do
    grep -q -- "^ *$option\b" "$work/options" || fail "the OPTIONS section does not document $option"
done

exit $status
