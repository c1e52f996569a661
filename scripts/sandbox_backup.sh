#!/bin/bash
# Writes every note of the sandbox to FILE, while Kivrano runs or not:
#
#   scripts/sandbox_backup.sh [--force] FILE
#
# FILE is SQL that scripts/sandbox_restore.sh loads again, on this machine
# or another. An existing FILE is kept unless --force is given.
set -euo pipefail
scripts=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=sandbox_common.sh
source "$scripts/sandbox_common.sh"
# shellcheck source=sandbox_location.sh
source "$scripts/sandbox_location.sh"

force=false
if [ "${1:-}" = --force ]; then
    force=true
    shift
fi
if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: ${0##*/} [--force] FILE" >&2
    exit 2
fi
file=$1
if [ -e "$file" ] && ! $force; then
    echo "${0##*/}: '$file' exists; not overwriting it (--force replaces it)" >&2
    exit 1
fi

started=false
partial=
finish() {
    [ -z "$partial" ] || rm -f -- "$partial"
    if $started; then
        "$scripts/mariadb_sandbox.sh" stop "$sandbox" || true
    fi
}
trap finish EXIT
if ! answers "$sandbox_socket"; then
    [ -d "$sandbox/data" ] || { echo "${0##*/}: no sandbox under $sandbox: nothing to back up" >&2; exit 1; }
    "$scripts/mariadb_sandbox.sh" start "$sandbox" >/dev/null
    started=true
fi

# Written beside FILE and renamed, so a failed dump never replaces a good one.
partial=$(mktemp "$(dirname -- "$file")/.${file##*/}.XXXXXX")
# One consistent snapshot without locking the table, so a save made
# meanwhile neither waits nor lands half in the file. Rows only: restoring
# goes into the table as the sandbox creates it.
mariadb-dump "${sandbox_client[@]}" --single-transaction --no-create-info --skip-triggers \
    --skip-add-locks --skip-disable-keys --complete-insert --skip-extended-insert \
    MyData kivrano_info >"$partial"
chmod 600 -- "$partial"
mv -f -- "$partial" "$file"
partial=
count=$(grep -c '^INSERT INTO `kivrano_info`' -- "$file" || true)
echo "Backed up $count notes to $file"
