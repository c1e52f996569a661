#!/bin/bash
# A private three-node MariaDB Galera cluster on loopback ports, living
# entirely under one folder, for the tests and for trying Kivrano on a cluster.
#
#   galera_sandbox.sh start|stop|fresh DIR  the whole cluster (fresh: new, empty)
#   galera_sandbox.sh start|stop|kill DIR N one node (1, 2 or 3) of a running cluster
#
# and, for fault runs:
#
#   galera_sandbox.sh pause|resume DIR N    SIGSTOP node N / SIGCONT it and wait until all three are synced
#   galera_sandbox.sh dropped DIR N         succeed when the other two no longer count node N
#   galera_sandbox.sh isolate DIR N         cut node N off from the other two and wait until it has left the
#                                           primary component and they have dropped it (fails after 60 s)
#   galera_sandbox.sh rejoin DIR N          let it back and wait until all three are synced
#   galera_sandbox.sh kill DIR              kill -9 every node at once
#   galera_sandbox.sh recover DIR           after that: bootstrap the most advanced node, then the rest;
#                                           prints "bootstrapped node N at seqno S of S1 S2 S3"
#   galera_sandbox.sh heal DIR              undo whatever of these is still on, and wait until all are synced
#
# Node N listens on DIR/nodeN/mysqld.sock and on 127.0.0.1 at the port in
# DIR/nodeN/port, with TLS (DIR/tls/ca.pem signs its certificate). The OS user
# running this logs in over a node's socket as the MariaDB account of the same
# name, with no password and every privilege. The first start loads
# db/schema.sql through node 1; the others get it by replication.
set -euo pipefail

scripts=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=sandbox_common.sh
source "$scripts/sandbox_common.sh"

usage() {
    echo "usage: $me start|stop|fresh DIR | $me start|stop|kill DIR N" >&2
    echo "       $me pause|resume|dropped|isolate|rejoin DIR N | $me kill|recover|heal DIR" >&2
    exit 2
}

# An interrupted command takes its background waits along; the nodes they
# started are found by stop through their launched files.
stop_waits() {
    local pid
    for pid in $(jobs -p); do
        kill -TERM "$pid" 2>/dev/null || true
    done
}
trap 'stop_waits; exit 130' INT
trap 'stop_waits; exit 143' TERM

[ $# -eq 2 ] || [ $# -eq 3 ] || usage
command=$1
dir=$(realpath -m -s -- "$2")
only=${3:-}
case $only in '' | 1 | 2 | 3) ;; *) usage ;; esac
root=$(dirname -- "$scripts")
login=$(id -un)
nodes=(1 2 3)
provider=/usr/lib/galera/libgalera_smm.so

# rsync state transfers refuse to run as root, so root runs the nodes as the
# server package's own account.
run_as=()
owner=$login
if [ "$(id -u)" -eq 0 ]; then
    owner=mysql
    run_as=(--user=mysql)
fi

node_dir() { echo "$dir/node$1"; }
sock() { echo "$(node_dir "$1")/mysqld.sock"; }
# Node N's client options into the array client, a word each, so that a DIR
# with spaces stays whole: the OS user over the socket, no option files.
client_for() { client=(--no-defaults --socket="$(sock "$1")" --user="$login"); }

# A node that is still starting has written no pid file yet; the pid it was
# launched with is the same process.
node_pid() {
    local here
    here=$(node_dir "$1")
    datadir_pid "$here/mysqld.pid" "$here/data" || datadir_pid "$here/launched" "$here/data"
}

# A port nobody listens on; a connection refused means free.
free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
}

# One CA and one certificate for 127.0.0.1 and localhost, shared by the nodes.
make_tls() {
    local tls=$dir/tls
    mkdir -p -- "$tls"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
        -subj "/CN=Kivrano sandbox CA" -keyout "$tls/ca-key.pem" -out "$tls/ca.pem" 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=localhost" \
        -keyout "$tls/server-key.pem" -out "$tls/server.csr" 2>/dev/null
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca-key.pem" -CAcreateserial \
        -days 3650 -extfile <(echo "subjectAltName=IP:127.0.0.1,DNS:localhost") \
        -out "$tls/server.pem" 2>/dev/null
    chmod 644 -- "$tls/server-key.pem"
}

# Nodes 2 and 3 start as copies of node 1 after its first start and orderly
# stop, so that all three hold the same cluster state and join at once
# instead of transferring it.
make_nodes() {
    local node
    for node in "${nodes[@]}"; do
        mkdir -p -- "$(node_dir "$node")"
        free_port >"$(node_dir "$node")/port"
        free_port >"$(node_dir "$node")/galera-port"
        free_port >"$(node_dir "$node")/ist-port"
        free_port >"$(node_dir "$node")/sst-port"
    done
    mariadb-install-db --no-defaults --datadir="$(node_dir 1)/data" \
        --auth-root-authentication-method=socket --auth-root-socket-user="$login" \
        --skip-test-db >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; die "mariadb-install-db failed"; }
    chown -R -- "$owner" "$dir"
    start_node 1 new
    stop_node 1
    for node in 2 3; do
        cp -a -- "$(node_dir 1)/data" "$(node_dir "$node")/data"
        # Only the first node founds the cluster; the others join it.
        sed -i 's/^safe_to_bootstrap: 1/safe_to_bootstrap: 0/' "$(node_dir "$node")/data/grastate.dat"
    done
}

cluster_address() {
    local node peers=()
    for node in "${nodes[@]}"; do
        peers+=("127.0.0.1:$(<"$(node_dir "$node")/galera-port")")
    done
    (IFS=,; echo "gcomm://${peers[*]}")
}

# Starts node N's server: "new" founds a cluster, "join" joins it.
launch_node() {
    local node=$1 how=$2 here extra=()
    here=$(node_dir "$node")
    rm -f -- "$here/mysqld.sock" "$here/mysqld.pid"
    local provider_options="gmcast.listen_addr=tcp://127.0.0.1:$(<"$here/galera-port");ist.recv_addr=127.0.0.1:$(<"$here/ist-port");gcache.size=64M"
    [ "$how" = new ] && extra=(--wsrep-new-cluster)
    setsid mariadbd --no-defaults "${run_as[@]}" \
        --datadir="$here/data" --socket="$here/mysqld.sock" --pid-file="$here/mysqld.pid" \
        --log-error="$here/mysqld.log" --bind-address=127.0.0.1 --port="$(<"$here/port")" \
        --character-set-server=utf8mb4 \
        --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2 \
        --ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server.pem" --ssl-key="$dir/tls/server-key.pem" \
        --binlog-format=ROW --innodb-autoinc-lock-mode=2 \
        --wsrep-sync-wait=3 \
        --wsrep-on=ON --wsrep-provider="$provider" --wsrep-cluster-name=kivrano-sandbox \
        --wsrep-node-name="node$node" --wsrep-cluster-address="$(cluster_address)" \
        --wsrep-node-address="127.0.0.1:$(<"$here/galera-port")" --wsrep-provider-options="$provider_options" \
        --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$(<"$here/sst-port")" \
        "${extra[@]}" </dev/null >>"$here/mysqld.log" 2>&1 &
    echo $! >"$here/launched"
}

# The status value NAME of node N, or nothing when it does not answer.
status_of() {
    local client
    client_for "$1"
    timeout 5 mariadb "${client[@]}" --connect-timeout=2 -N -B -e "SHOW STATUS LIKE '$2'" 2>/dev/null |
        cut -f2
}

# Waits up to 90 s until node N's status NAME is VALUE.
await_node() {
    local node=$1 name=$2 value=$3 pid deadline=$((SECONDS + 90))
    pid=$(<"$(node_dir "$node")/launched")
    until [ "$(status_of "$node" "$name")" = "$value" ]; do
        if ! alive "$pid"; then
            tail_log "$(node_dir "$node")/mysqld.log"
            die "node $node exited during start-up"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            tail_log "$(node_dir "$node")/mysqld.log"
            kill -KILL "$pid" 2>/dev/null || true
            die "node $node did not reach $name $value within 90 s"
        fi
        sleep 0.1
    done
}

start_node() {
    node_pid "$1" >/dev/null && return 0
    launch_node "$1" "${2:-join}"
    await_node "$1" wsrep_local_state_comment Synced
}

# Starts every node that is not running, at once, and waits for them all.
start_together() {
    local node waits=()
    for node in "${nodes[@]}"; do
        start_node "$node" &
        waits+=($!)
    done
    for node in "${waits[@]}"; do
        wait "$node" || die "$1"
    done
}

stop_node() {
    local node=$1 pid deadline=$((SECONDS + 30))
    pid=$(node_pid "$node") || return 0
    kill -CONT "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    while alive "$pid"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$me: node $node did not stop within 30 s; killing it" >&2
            kill -KILL "$pid" 2>/dev/null || true
            deadline=$((SECONDS + 10))
        fi
        sleep 0.1
    done
}

kill_node() {
    local pid
    pid=$(node_pid "$1") || return 0
    kill -KILL "$pid"
    while alive "$pid"; do sleep 0.05; done
}

start() {
    local node fresh=false
    check_socket_length "$(sock 1)"
    if [ ! -d "$(node_dir 3)/data" ]; then
        fresh=true
        mkdir -p -- "$dir"
        if [ ${#run_as[@]} -gt 0 ] && ! runuser -u "$owner" -- test -x "$dir"; then
            die "the $owner account, which runs the nodes for root, cannot reach '$dir': choose a DIR whose parent folders it may enter"
        fi
        make_tls
        make_nodes
    fi
    # Stopped in order, node 1 went last and holds everything.
    node_pid 2 >/dev/null || node_pid 3 >/dev/null || start_node 1 new
    # Each joiner catches up on the view changes since its copy was taken;
    # the two wait for that together.
    start_together "the cluster did not come up"
    if $fresh; then
        local client
        client_for 1
        mariadb "${client[@]}" <"$root/db/schema.sql" || die "loading the schema through node 1 failed"
    fi
    echo "Galera sandbox running: sockets $(sock 1) $(sock 2) $(sock 3)"
}

stop() {
    local node
    for node in 3 2 1; do
        stop_node "$node"
    done
}

fresh() {
    stop
    if [ -e "$dir" ]; then
        # Refuse to wipe a folder holding anything but a sandbox: DIR may be a typo.
        local stranger
        stranger=$(find "$dir" -mindepth 1 -maxdepth 1 ! -name 'node[123]' ! -name tls ! -name install.log -print -quit)
        [ -z "$stranger" ] || die "'$dir' holds '$stranger', not only a sandbox: not removing it"
        rm -rf -- "$dir"
    fi
    start
}

# Runs SQL on node N as the administrator, bounded: a paused node never answers.
run_sql() {
    local client
    client_for "$1"
    timeout 10 mariadb "${client[@]}" --connect-timeout=5 -N -B -e "$2"
}

pause_node() {
    local pid
    pid=$(node_pid "$1") || die "node $1 is not running"
    kill -STOP "$pid"
}

# Waits until every node counts all three and is synced. A node that was
# paused or cut off still believes in its old view for a moment, so the
# count is what the others see.
await_cluster() {
    local node
    for node in "${nodes[@]}"; do
        await_node "$node" wsrep_cluster_size "${#nodes[@]}"
    done
    for node in "${nodes[@]}"; do
        await_node "$node" wsrep_local_state_comment Synced
    done
}

# A node paused past the others' suspect timeout was dropped from the
# cluster, and rejoins it by itself once it runs again.
resume_node() {
    local pid
    pid=$(node_pid "$1") || die "node $1 is not running"
    kill -CONT "$pid"
    await_cluster
}

# Whether both other nodes count two members, so that node N is not among them.
dropped() {
    local node
    for node in "${nodes[@]}"; do
        [ "$node" = "$1" ] || [ "$(status_of "$node" wsrep_cluster_size)" = 2 ] || return 1
    done
}

# Galera's own switch: the node drops its links to the others and refuses
# new ones, so it is alone, as behind a broken network. It is cut off only
# once it has left the primary component and the others have dropped it,
# which takes their suspect timeout (evs.suspect_timeout, 5 s) and more.
isolate_node() {
    local deadline=$((SECONDS + 60))
    run_sql "$1" "SET GLOBAL wsrep_provider_options = 'gmcast.isolate=1'" || die "node $1 could not be cut off"
    until [ "$(status_of "$1" wsrep_cluster_status)" = non-Primary ] && dropped "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || die "node $1 still counted in the primary component after 60 s"
        sleep 0.1
    done
}

rejoin_node() {
    run_sql "$1" "SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'" || die "node $1 could not be let back"
    await_cluster
}

kill_cluster() {
    local node pid pids=()
    for node in "${nodes[@]}"; do
        pid=$(node_pid "$node") && pids+=("$pid")
    done
    [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true
    for pid in "${pids[@]}"; do
        while alive "$pid"; do sleep 0.05; done
    done
}

# Prints the seqno node N's storage engine recovers after a crash, and
# writes it into its grastate.dat, where a crash left -1.
recovered_seqno() {
    local here position
    here=$(node_dir "$1")
    rm -f -- "$here/recover.log"
    mariadbd --no-defaults "${run_as[@]}" --datadir="$here/data" --log-error="$here/recover.log" \
        --skip-networking --socket="$here/recover.sock" \
        --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --binlog-format=ROW \
        --wsrep-on=ON --wsrep-provider="$provider" --wsrep-cluster-address=gcomm:// \
        --wsrep-recover </dev/null >/dev/null 2>&1 || { tail_log "$here/recover.log"; die "node $1 could not recover its position"; }
    position=$(sed -n 's/.*WSREP: Recovered position: //p' "$here/recover.log" | tail -n 1)
    [ -n "$position" ] || { tail_log "$here/recover.log"; die "node $1 recovered no position"; }
    rm -f -- "$here/recover.sock"
    sed -i "s/^seqno:.*/seqno:   ${position##*:}/" "$here/data/grastate.dat"
    echo "${position##*:}"
}

# The way Galera's documentation recovers a cluster that lost every node at
# once: each node's last committed seqno from its storage engine, the most
# advanced node marked safe and bootstrapped, the others joined to it.
recover() {
    local node seqno best=0 best_seqno=-2 waits=()
    for node in "${nodes[@]}"; do
        ! node_pid "$node" >/dev/null || die "node $node is running: recover is for a cluster that is all down"
    done
    for node in "${nodes[@]}"; do
        recovered_seqno "$node" >"$(node_dir "$node")/recovered" &
        waits+=($!)
    done
    for node in "${waits[@]}"; do
        wait "$node" || die "recovering the cluster's position failed"
    done
    for node in "${nodes[@]}"; do
        seqno=$(<"$(node_dir "$node")/recovered")
        if [ "$seqno" -gt "$best_seqno" ]; then
            best=$node
            best_seqno=$seqno
        fi
        # The view a crash leaves behind would have the nodes wait for each other.
        rm -f -- "$(node_dir "$node")/data/gvwstate.dat"
        sed -i 's/^safe_to_bootstrap: 1/safe_to_bootstrap: 0/' "$(node_dir "$node")/data/grastate.dat"
    done
    sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$(node_dir "$best")/data/grastate.dat"
    start_node "$best" new
    start_together "the cluster did not come back"
    echo "bootstrapped node $best at seqno $best_seqno of $(<"$(node_dir 1)/recovered") $(<"$(node_dir 2)/recovered") $(<"$(node_dir 3)/recovered")"
}

heal() {
    local node pid running=false
    for node in "${nodes[@]}"; do
        pid=$(node_pid "$node") || continue
        running=true
        kill -CONT "$pid"
        run_sql "$node" "SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'" || true
    done
    $running || { recover; return; }
    start_together "the cluster did not heal"
    await_cluster
}

# Says so, where DIR holds no sandbox: it may be a typo.
sandbox_here() {
    [ -d "$(node_dir 1)" ] || die "'$dir' holds no Galera sandbox"
}

case $command in
start | fresh) ;;
stop | kill | pause | resume | dropped | isolate | rejoin | recover | heal) sandbox_here ;;
*) usage ;;
esac
case $command:$only in
start:) start ;;
stop:) stop ;;
fresh:) fresh ;;
start:?) start_node "$only" ;;
stop:?) stop_node "$only" ;;
kill:?) kill_node "$only" ;;
pause:?) pause_node "$only" ;;
resume:?) resume_node "$only" ;;
isolate:?) isolate_node "$only" ;;
dropped:?) dropped "$only" ;;
rejoin:?) rejoin_node "$only" ;;
kill:) kill_cluster ;;
recover:) recover ;;
heal:) heal ;;
*) usage ;;
esac
