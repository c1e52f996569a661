#!/bin/bash
# Loads the notes of a backup made by scripts/sandbox_backup.sh into the
# sandbox, while Kivrano runs or not:
#
#   scripts/sandbox_restore.sh [--replace] FILE
#
# The sandbox is created when there is none. A sandbox that already holds
# notes is left alone unless --replace is given; then its notes are
# replaced by the backup's, all at once or, on any error, not at all.
set -euo pipefail
scripts=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=sandbox_common.sh
source "$scripts/sandbox_common.sh"
# shellcheck source=sandbox_location.sh
source "$scripts/sandbox_location.sh"

replace=false
if [ "${1:-}" = --replace ]; then
    replace=true
    shift
fi
if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: ${0##*/} [--replace] FILE" >&2
    exit 2
fi
file=$1
if ! head -n 3 -- "$file" 2>/dev/null | grep -q '^-- MariaDB dump'; then
    echo "${0##*/}: '$file' is not a backup made by sandbox_backup.sh" >&2
    exit 1
fi

started=false
finish() {
    if $started; then
        "$scripts/mariadb_sandbox.sh" stop "$sandbox" || true
    fi
}
trap finish EXIT
if ! answers "$sandbox_socket"; then
    "$scripts/mariadb_sandbox.sh" start "$sandbox" >/dev/null
    started=true
fi

# --sandbox: the file may hold SQL, never a shell command for the client.
client=(mariadb "${sandbox_client[@]}" --sandbox --batch --skip-column-names MyData)
held=$("${client[@]}" -e 'SELECT COUNT(*) FROM kivrano_info')
if [ "$held" -gt 0 ] && ! $replace; then
    echo "${0##*/}: the sandbox already holds $held notes; nothing restored." >&2
    echo "To replace them with the backup's, back them up first, then: ${0##*/} --replace '$file'" >&2
    exit 1
fi

# One transaction: the client stops at the first error and the server rolls
# back what it had loaded. A note added meanwhile under a backed-up subject
# is such an error, not a silent duplicate.
{
    echo 'START TRANSACTION;'
    $replace && echo 'DELETE FROM kivrano_info;'
    cat -- "$file"
    echo 'COMMIT;'
} | "${client[@]}"
count=$("${client[@]}" -e 'SELECT COUNT(*) FROM kivrano_info')
echo "Restored: the sandbox holds $count notes"
