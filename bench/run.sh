#!/bin/bash
# Builds the benchmarks, starts a throwaway MariaDB for them, runs them and
# stops it again: bench/run.sh [BUILD_DIR]  (default build-bench). Prints a
# table of program against bare MySQL++, one of large notes against a bare
# text widget, the cost of durable commits, the single-note commands by
# table size, and a save through a node of a throwaway Galera cluster; a
# missed target is printed, and the exit status stays 0.
set -euo pipefail
root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m -- "${1:-$root/build-bench}")

"$root/scripts/install_deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target kivrano_bench kivrano_bench_large_notes \
    kivrano_bench_durable_commit kivrano_bench_table_size kivrano_bench_cluster_save >/dev/null

server=$build/bench-server
cluster=$build/bench-cluster
sandbox=("$root/scripts/mariadb_sandbox.sh")
cluster_sandbox=("$root/scripts/galera_sandbox.sh")
trap 'bash "${sandbox[@]}" stop "$server" >/dev/null || true; bash "${cluster_sandbox[@]}" stop "$cluster" >/dev/null || true' EXIT
bash "${sandbox[@]}" fresh "$server" >/dev/null

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
MYSQL_UNIX_PORT=$server/mysqld.sock "$build/bin/kivrano_bench"
MYSQL_UNIX_PORT=$server/mysqld.sock "$build/bin/kivrano_bench_large_notes"
MYSQL_UNIX_PORT=$server/mysqld.sock "$build/bin/kivrano_bench_durable_commit"
MYSQL_UNIX_PORT=$server/mysqld.sock "$build/bin/kivrano_bench_table_size"
bash "${sandbox[@]}" stop "$server" >/dev/null

bash "${cluster_sandbox[@]}" fresh "$cluster" >/dev/null
MYSQL_UNIX_PORT=$cluster/node1/mysqld.sock "$build/bin/kivrano_bench_cluster_save"
