#!/bin/bash
# A save the server acknowledged survives a power cut. The sandbox runs with
# a layer that journals every write it has not synced; right after the
# client hears "done", the server is killed and those writes are undone, as
# a power cut would lose them from the page cache. Restarted, the server
# must still hold the note. The same run with the sandbox's former setting
# (redo log written at commit, synced only about once a second) must lose
# it, or this test could not tell the two apart.
#
#   durable_commit.sh SOURCE_DIR LAYER DROP_UNSYNCED
set -euo pipefail
shopt -s inherit_errexit

if [ $# -ne 3 ]; then
    echo "usage: ${0##*/} SOURCE_DIR LAYER DROP_UNSYNCED" >&2
    exit 2
fi
sandbox=$1/scripts/mariadb_sandbox.sh layer=$2 drop_unsynced=$3

work=$(mktemp -d)
trap 'bash "$sandbox" stop "$work/server" >/dev/null 2>&1 || true; rm -rf -- "$work"' EXIT

admin() {
    mariadb --no-defaults --socket="$work/server/mysqld.sock" --user="$(id -un)" --batch --skip-column-names \
        MyData "$@"
}

# A datadir with the table, made once and copied for each run.
bash "$sandbox" start "$work/server" >/dev/null
bash "$sandbox" stop "$work/server"
mv -- "$work/server/data" "$work/pristine"

# Prints how many copies of the saved note the server holds after the cut.
# Extra arguments are server options for the run.
notes_after_power_cut() {
    rm -rf -- "$work/server/data" "$work/journal"
    cp -a -- "$work/pristine" "$work/server/data"
    # Every write through the layer: native AIO would bypass it.
    KIVRANO_SANDBOX_SERVER_OPTIONS="--innodb-use-native-aio=0 $*" \
        KIVRANO_UNSYNCED_JOURNAL=$work/journal KIVRANO_UNSYNCED_DIR=$work/server/data LD_PRELOAD=$layer \
        bash "$sandbox" start "$work/server" >/dev/null
    local pid
    pid=$(<"$work/server/mysqld.pid")
    admin -e "INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks)
              VALUES ('2026-12-22','saved','k','the note','r')"
    kill -KILL "$pid"
    local deadline=$((SECONDS + 30))
    while [ -e "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "mariadbd $pid outlived SIGKILL" >&2; exit 1; }
        sleep 0.05
    done
    "$drop_unsynced" "$work/journal" >&2
    bash "$sandbox" start "$work/server" >/dev/null
    admin -e "SELECT COUNT(*) FROM kivrano_info WHERE Subject='saved'"
    bash "$sandbox" stop "$work/server"
}

status=0
durable=$(notes_after_power_cut)
if [ "$durable" = 1 ]; then
    echo "ok: the sandbox's setting keeps an acknowledged save through a power cut"
else
    echo "FAIL: the sandbox lost an acknowledged save in a power cut (found $durable copies)" >&2
    status=1
fi

# The background sync is pushed out of the run so that it cannot land by
# chance between the commit and the cut.
former=$(notes_after_power_cut --innodb-flush-log-at-trx-commit=2 --innodb-flush-log-at-timeout=2700)
if [ "$former" = 0 ]; then
    echo "ok: the former setting loses the same save, so the test tells them apart"
else
    echo "FAIL: the former setting kept the save too (found $former copies): the cut loses nothing" >&2
    status=1
fi
exit "$status"
