# Sourced by mariadb_sandbox.sh, galera_sandbox.sh, run and the sandbox's
# backup and restore: what they need to find, watch and report on a
# mariadbd of their own.
# shellcheck shell=bash

# mariadbd lives in /usr/sbin, which a normal user's PATH often lacks.
PATH=$PATH:/usr/sbin:/sbin

me=${0##*/}
die() {
    echo "$me: $*" >&2
    exit 1
}

# Prints PID's state letter (R, S, T, Z, ...); fails when there is no such process.
state_of() {
    local stat
    { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
    stat=${stat##*) }
    echo "${stat%% *}"
}

# True while PID exists and is not a zombie (the parent may never reap it).
alive() {
    local state
    state=$(state_of "$1") || return 1
    case $state in Z | X) return 1 ;; esac
}

paused() {
    case $(state_of "$1") in T | t) return 0 ;; esac
    return 1
}

# Prints the pid in PIDFILE while it is a running mariadbd on DATADIR.
datadir_pid() {
    local pidfile=$1 datadir=$2 pid cmdline
    { read -r pid <"$pidfile"; } 2>/dev/null || return 1
    [[ $pid =~ ^[0-9]+$ ]] && alive "$pid" || return 1
    # A pid reused by some other process must not be taken for the server.
    { cmdline=$(tr '\0' '\n' <"/proc/$pid/cmdline"); } 2>/dev/null || return 1
    grep -Fxq -- "--datadir=$datadir" <<<"$cmdline" || return 1
    echo "$pid"
}

tail_log() {
    local log=$1
    if [ -r "$log" ]; then
        echo "--- last lines of $log:" >&2
        tail -n 30 -- "$log" >&2
    fi
}

# A socket path's length in bytes; sun_path holds 107 and a terminating NUL.
socket_bytes() {
    printf %s "$1" | LC_ALL=C wc -c
}

socket_fits() {
    [ "$(socket_bytes "$1")" -le 107 ]
}

check_socket_length() {
    local sock=$1
    socket_fits "$sock" ||
        die "socket path '$sock' is $(socket_bytes "$sock") bytes, over the 107 a Unix socket allows: choose a shorter DIR"
}

# True when a server answers on SOCKET, or without one on the client
# library's default; a refused login still counts. Bounded by timeout too:
# a paused server accepts the connection but never sends its greeting.
answers() {
    local where=()
    [ $# -eq 0 ] || where=(--socket="$1")
    timeout 5 mariadb-admin --no-defaults "${where[@]}" --connect-timeout=2 ping >/dev/null 2>&1
}
