# Sourced by the scripts that use the sandbox of scripts/run: where it
# keeps a user's notes, and how its owner reaches it.
# shellcheck shell=bash

sandbox=${XDG_STATE_HOME:-$HOME/.local/state}/kivrano/sandbox
sandbox_socket=$sandbox/mysqld.sock
# As the sandbox's own administrator: the OS user, over the socket, reading
# no option files. Packets as large as the biggest notes.
sandbox_client=(--no-defaults --socket="$sandbox_socket" --user="$(id -un)"
    --default-character-set=utf8mb4 --max-allowed-packet=1G)

sandbox_answers() {
    mariadb-admin --no-defaults --socket="$sandbox_socket" --connect-timeout=3 ping >/dev/null 2>&1
}
