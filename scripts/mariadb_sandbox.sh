#!/bin/bash
# A private MariaDB server living entirely under one folder and reached only
# by its Unix socket, for the tests and for scripts/run when no server answers.
#
#   mariadb_sandbox.sh start|fresh|stop|restart DIR
#   mariadb_sandbox.sh kill DIR     kill -9, as a crash or a power cut would (start recovers)
#
# The OS user running this logs in over DIR/mysqld.sock as the MariaDB
# account of the same name, with no password and every privilege.
set -euo pipefail

scripts=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=sandbox_common.sh
source "$scripts/sandbox_common.sh"

usage() {
    echo "usage: $me start|fresh|stop|restart|kill DIR" >&2
    exit 2
}

if [ $# -ne 2 ] || [ -z "$2" ]; then usage; fi
command=$1
# Absolute, because mariadbd resolves relative paths against its datadir.
dir=$(realpath -m -s -- "$2")
schema=$(dirname -- "$scripts")/db/schema.sql
data=$dir/data
sock=$dir/mysqld.sock
pidfile=$dir/mysqld.pid
launched=$dir/mysqld.launched
log=$dir/mysqld.log
login=$(id -un)

# Our own clients read no option files, so a ~/.my.cnf cannot redirect them.
client=(--no-defaults --socket="$sock" --user="$login")
# A user's notes live here: a commit is on disk before the client hears of
# it (redo log synced at every commit, pages written twice so a torn write
# can be repaired). A note may fill its 16 MB column and a statement carries
# five fields, so packets may be far larger than the default 16 MB.
server_opts=(--innodb-buffer-pool-size=64M --innodb-log-file-size=16M
    --innodb-flush-log-at-trx-commit=1 --innodb-doublewrite=1
    --max-allowed-packet=256M)
# Temporary tables of its own: servers set up side by side in a shared /tmp
# can crash each other while they install their system tables.
tmp=$dir/mysqld.tmp
server_opts+=(--tmpdir="$tmp")
# Tests append server options of their own (later ones win).
read -r -a extra_opts <<<"${KIVRANO_SANDBOX_SERVER_OPTIONS:-}"
# mariadbd refuses to run as root unless told to.
as_root=()
[ "$(id -u)" -ne 0 ] || as_root=(--user=root)

# A server that is still starting has written no pid file yet; the pid it
# was launched with is the same process.
server_pid() { datadir_pid "$pidfile" "$data" || datadir_pid "$launched" "$data"; }

load_schema() {
    mariadb "${client[@]}" <"$schema" || die "loading $schema failed"
}

init_data() {
    rm -rf -- "$data.new"
    # Built aside and renamed, so a half-made datadir is never taken for a ready one.
    # No --user here even as root: with it, mariadb-install-db chowns the
    # system's PAM helper folder and splits a datadir with spaces in chown.
    if ! mariadb-install-db --no-defaults --datadir="$data.new" \
        --auth-root-authentication-method=socket --auth-root-socket-user="$login" \
        --skip-test-db "${server_opts[@]}" >>"$log" 2>&1; then
        tail_log "$log"
        die "mariadb-install-db failed; log: $log"
    fi
    mv -- "$data.new" "$data"
}

# Waits up to 60 s for PID to answer on the socket.
await() {
    local pid=$1 deadline=$((SECONDS + 60))
    until answers "$sock"; do
        if ! alive "$pid"; then
            tail_log "$log"
            die "mariadbd exited during start-up; log: $log"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            tail_log "$log"
            kill -KILL "$pid" 2>/dev/null || true
            die "mariadbd did not answer within 60 s; log: $log"
        fi
        sleep 0.2
    done
}

start() {
    local pid
    check_socket_length "$sock"
    if pid=$(server_pid); then
        # Someone may have paused it; a paused server is of no use to anyone.
        kill -CONT "$pid" 2>/dev/null || true
        await "$pid"
        load_schema
        return
    fi
    if answers "$sock"; then
        # Running, though its pid file is gone.
        load_schema
        return
    fi

    mkdir -p -- "$dir" "$tmp"
    chmod 700 -- "$dir"
    # Left behind by a crash or a SIGKILL.
    rm -f -- "$sock" "$pidfile" "$launched"
    [ -d "$data" ] || init_data

    setsid mariadbd --no-defaults "${as_root[@]}" \
        --datadir="$data" --socket="$sock" --pid-file="$pidfile" --log-error="$log" \
        --skip-networking \
        "${server_opts[@]}" --character-set-server=utf8mb4 "${extra_opts[@]}" \
        </dev/null >>"$log" 2>&1 &
    echo $! >"$launched"
    await "$!"
    load_schema
    echo "MariaDB sandbox running: socket $sock"
}

stop() {
    local pid deadline=$((SECONDS + 30))
    if ! pid=$(server_pid); then
        if answers "$sock"; then
            timeout 10 mariadb-admin "${client[@]}" --connect-timeout=5 shutdown >/dev/null 2>&1 || true
            while answers "$sock"; do
                [ "$SECONDS" -lt "$deadline" ] || die "the server on $sock would not shut down"
                sleep 0.2
            done
        fi
        rm -f -- "$sock" "$pidfile" "$launched"
        return 0
    fi

    # A paused server cannot shut down in order.
    if paused "$pid"; then
        kill -CONT "$pid" 2>/dev/null || true
    fi
    # SIGTERM is an orderly shutdown too, for when the request cannot get through.
    timeout 10 mariadb-admin "${client[@]}" --connect-timeout=5 shutdown >/dev/null 2>&1 ||
        kill -TERM "$pid" 2>/dev/null || true
    while alive "$pid" && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.2
    done
    if alive "$pid"; then
        echo "$me: mariadbd $pid did not stop within 30 s; killing it" >&2
        kill -CONT "$pid" 2>/dev/null || true
        kill -KILL "$pid" 2>/dev/null || true
        deadline=$((SECONDS + 10))
        while alive "$pid"; do
            [ "$SECONDS" -lt "$deadline" ] || die "mariadbd $pid survived SIGKILL"
            sleep 0.2
        done
    fi
    rm -f -- "$sock" "$pidfile" "$launched"
}

fresh() {
    stop
    if [ -e "$dir" ] || [ -L "$dir" ]; then
        [ -d "$dir" ] || die "'$dir' is not a folder: not removing it"
        # Refuse to wipe a folder holding anything but a sandbox: DIR may be a typo.
        local stranger
        stranger=$(find "$dir" -mindepth 1 -maxdepth 1 ! -name data ! -name data.new \
            ! -name 'mysqld.*' -print -quit)
        [ -z "$stranger" ] || die "'$dir' holds '$stranger', not only a sandbox: not removing it"
        rm -rf -- "$dir"
    fi
    start
}

kill_server() {
    local pid
    pid=$(server_pid) || return 0
    kill -KILL "$pid"
    while alive "$pid"; do sleep 0.05; done
}

case $command in
start) start ;;
stop) stop ;;
restart) stop && start ;;
fresh) fresh ;;
kill) kill_server ;;
*) usage ;;
esac
