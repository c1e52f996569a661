# Sourced by the scripts that use the sandbox of scripts/run: where it
# keeps a user's notes, and how its owner reaches it.
# shellcheck shell=bash

# Points sandbox, sandbox_socket and sandbox_client at the sandbox in DIR.
sandbox_in() {
    sandbox=$1
    sandbox_socket=$sandbox/mysqld.sock
    # As the sandbox's own administrator: the OS user, over the socket,
    # reading no option files. Packets as large as the biggest notes.
    sandbox_client=(--no-defaults --socket="$sandbox_socket" --user="$(id -un)"
        --default-character-set=utf8mb4 --max-allowed-packet=1G)
}

sandbox_in "${XDG_STATE_HOME:-$HOME/.local/state}/kivrano/sandbox"
