#!/bin/bash
# Builds the benchmarks, starts a throwaway MariaDB for them, runs them and
# stops it again: bench/run.sh [BUILD_DIR]  (default build-bench). Prints a
# table of program against bare MySQL++, one of large notes against a bare
# text widget and the cost of durable commits; a missed target is printed,
# and the exit status stays 0.
set -euo pipefail
root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m -- "${1:-$root/build-bench}")

"$root/scripts/install_deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target kivrano_bench kivrano_bench_large_notes \
    kivrano_bench_durable_commit >/dev/null

server=$build/bench-server
sandbox=("$root/scripts/mariadb_sandbox.sh")
trap 'bash "${sandbox[@]}" stop "$server" >/dev/null || true' EXIT
bash "${sandbox[@]}" fresh "$server" >/dev/null

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 MYSQL_UNIX_PORT=$server/mysqld.sock
"$build/bin/kivrano_bench"
"$build/bin/kivrano_bench_large_notes"
"$build/bin/kivrano_bench_durable_commit"
