#!/bin/bash
# A fault run: many desks run the notes program's own commands at once on
# a throwaway three-node cluster (or, with --server, on one server) while a
# nemesis kills, pauses and cuts off nodes; then the cluster is healed and
# a checker holds every desk's history against what every node holds.
#
#   fault_run.sh [--seconds N] [--seed N] [--desks N] [--server] [--build DIR] [--dir DIR]
#
# --seconds   how long the desks work (default 60, at least 15)
# --seed      the nemesis's schedule and the desks' choices (default: a new one, printed)
# --desks     how many desks, each its own process on its own node (default 16)
# --server    one server with the sandbox's durable setting, killed -9 and restarted
# --build     a build folder that holds bin/fault_desk and bin/fault_check;
#             without it, they are built into build-fault
# --dir       where the servers and the history live (default: BUILD/fault-run); made afresh
#
# Prints one line for the run and one for the load it held; exits 1 when
# the checker finds anything lost, doubled, torn or unexplained. However it
# ends (interrupted too), it stops the desks and the servers it started.
set -euo pipefail

root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
me=${0##*/}
die() {
    echo "$me: $*" >&2
    exit 1
}
usage() {
    [ $# -eq 0 ] || echo "$me: $*" >&2
    echo "usage: $me [--seconds N] [--seed N] [--desks N] [--server] [--build DIR] [--dir DIR]" >&2
    exit 2
}

# Fewer leave the nemesis no time to strike before the desks stop.
min_seconds=15
seconds=60
seed=$((RANDOM * 32768 + RANDOM))
desks=16
server=false
build=
dir=
while [ $# -gt 0 ]; do
    case $1 in
    --server) server=true; shift; continue ;;
    --seconds | --seed | --desks | --build | --dir) [ $# -ge 2 ] || usage "$1 needs a value" ;;
    *) usage "unknown option '$1'" ;;
    esac
    case $1 in
    --seconds) seconds=$2 ;;
    --seed) seed=$2 ;;
    --desks) desks=$2 ;;
    --build) build=$2 ;;
    --dir) dir=$2 ;;
    esac
    shift 2
done
# The desks take the seed as 64 bits.
[[ $seed =~ ^[0-9]{1,18}$ ]] || usage "--seed takes a number of at most 18 digits, not '$seed'"
[[ $desks =~ ^[0-9]{1,4}$ ]] && [ "$desks" -ge 1 ] || usage "--desks takes a number from 1, not '$desks'"
[[ $seconds =~ ^[0-9]{1,6}$ ]] || usage "--seconds takes a number, not '$seconds'"
[ "$seconds" -ge "$min_seconds" ] ||
    usage "--seconds $seconds leaves the nemesis no time to strike: give at least $min_seconds"

if [ -z "$build" ]; then
    build=$root/build-fault
    "$root/scripts/install_deps.sh"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
    cmake --build "$build" -j"$(nproc)" --target fault_desk fault_check >/dev/null
fi
build=$(realpath -- "$build")
dir=$(realpath -m -- "${dir:-$build/fault-run}")
desk_program=$build/bin/fault_desk
checker=$build/bin/fault_check
if [ ! -x "$desk_program" ] || [ ! -x "$checker" ]; then
    die "no fault_desk and fault_check in $build/bin"
fi

history=$dir/history
cluster=$dir/gc
single=$dir/server
rm -rf -- "${dir:?}/history" "${dir:?}/home"
mkdir -p -- "$history" "$dir/home/runtime"
: >"$dir/sandbox.log"
: >"$history/nemesis"
chmod 700 -- "$dir/home/runtime"

# What the sandboxes say goes to a log.
galera() { bash "$root/scripts/galera_sandbox.sh" "$1" "$cluster" "${@:2}" >>"$dir/sandbox.log"; }
mariadb_server() { bash "$root/scripts/mariadb_sandbox.sh" "$1" "$single" >>"$dir/sandbox.log"; }

desk_pids=()
servers_started=false
# Every way out comes here: the desks are stopped (run in the background,
# they ignore the terminal's Ctrl-C), then the servers, starting ones too.
finish() {
    local pid deadline=$((SECONDS + 10))
    for pid in "${desk_pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${desk_pids[@]}"; do
        while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if $servers_started; then
        if $server; then mariadb_server stop || true; else galera stop || true; fi
    fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

servers_started=true
if $server; then
    sockets=("$single/mysqld.sock")
    mariadb_server fresh
else
    sockets=("$cluster/node1/mysqld.sock" "$cluster/node2/mysqld.sock" "$cluster/node3/mysqld.sock")
    galera fresh
fi
"$checker" prepare "${sockets[0]}"

where="three nodes"
$server && where="one server"
plural=s
[ "$desks" -ne 1 ] || plural=
echo "fault run seed $seed starting: $desks desk$plural on $where for $seconds s"
# The schedule below and each desk's choices follow from the seed.
RANDOM=$seed

now() {
    local time=$EPOCHREALTIME
    echo "${time//[.,]/}"
}

# Seconds from a time of now's to now, to a tenth.
since() {
    local micros=$(($(now) - $1))
    echo "$((micros / 1000000)).$((micros % 1000000 / 100000))"
}

# The desks read no option file of the user's: each is told its node alone.
for ((desk = 1; desk <= desks; ++desk)); do
    HOME=$dir/home XDG_RUNTIME_DIR=$dir/home/runtime QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        MYSQL_UNIX_PORT=${sockets[(desk - 1) % ${#sockets[@]}]} \
        "$desk_program" "$desk" "$seed" "$seconds" "$history/desk$desk" </dev/null &
    desk_pids+=($!)
done
started=$SECONDS

# Holds node N paused for HOLD seconds from FROM, watching the others;
# prints how long after FROM they had dropped it, or "never".
hold_paused() {
    local node=$1 hold=$2 from=$3 dropped=never
    while [ $(($(now) - from)) -lt $((hold * 1000000)) ]; do
        if [ "$dropped" = never ] && galera dropped "$node"; then
            dropped=$(since "$from")
        fi
        sleep 0.2
    done
    echo "$dropped"
}

# Runs one fault and its undoing, and logs when it was on and what was
# done, so that each fault can be confirmed from the log.
strike() {
    local kind=$1 node=$2 hold=$3 from facts said
    from=$(now)
    case $kind in
    kill)
        if $server; then
            mariadb_server kill
            sleep "$hold"
            mariadb_server start
            facts="hold=$hold"
        else
            galera kill "$node"
            sleep "$hold"
            galera start "$node"
            facts="node=$node hold=$hold"
        fi
        ;;
    pause)
        galera pause "$node"
        facts="node=$node hold=$hold dropped=$(hold_paused "$node" "$hold" "$from")"
        galera resume "$node"
        ;;
    isolate)
        # Held on once the node is out of the primary component and the
        # others have dropped it, which takes them more than 5 s.
        if galera isolate "$node"; then
            facts="node=$node non-primary=$(since "$from") hold=$hold"
            sleep "$hold"
        else
            facts="node=$node non-primary=never"
        fi
        galera rejoin "$node"
        ;;
    outage)
        galera kill
        sleep "$hold"
        said=$(bash "$root/scripts/galera_sandbox.sh" recover "$cluster" | tee -a "$dir/sandbox.log")
        [[ $said =~ bootstrapped\ node\ ([0-9])\ at\ seqno\ (-?[0-9]+)\ of\ (-?[0-9]+)\ (-?[0-9]+)\ (-?[0-9]+) ]] ||
            die "the recovery said no bootstrapped node: $said"
        facts="hold=$hold bootstrapped=${BASH_REMATCH[1]} seqno=${BASH_REMATCH[2]}"
        facts+=" seqnos=${BASH_REMATCH[3]},${BASH_REMATCH[4]},${BASH_REMATCH[5]}"
        ;;
    esac
    echo "$kind $from $(now) $facts" >>"$history/nemesis"
}

# Each round has every kind of fault once, in an order of its own. A node
# is paused either briefly, stalling the others, or past their 5 s suspect
# timeout, which drops it from the cluster until it runs again; the log
# says which pauses did.
kinds=(kill pause isolate outage)
$server && kinds=(kill)
round=()
while [ $((SECONDS - started)) -lt $((seconds - 8)) ]; do
    if [ ${#round[@]} -eq 0 ]; then
        round=("${kinds[@]}")
        for ((i = ${#round[@]} - 1; i > 0; --i)); do
            j=$((RANDOM % (i + 1)))
            kind=${round[i]}
            round[i]=${round[j]}
            round[j]=$kind
        done
    fi
    kind=${round[0]}
    round=("${round[@]:1}")
    sleep $((2 + RANDOM % 4))
    node=$((1 + RANDOM % 3))
    case $kind in
    kill) hold=$((1 + RANDOM % 5)) ;;
    pause) hold=$(((RANDOM % 2) ? 2 + RANDOM % 2 : 7 + RANDOM % 3)) ;;
    isolate) hold=$((1 + RANDOM % 4)) ;;
    outage) hold=$((1 + RANDOM % 3)) ;;
    esac
    strike "$kind" "$node" "$hold"
done

# Desks stop by themselves at the end of their time; one still busy long
# after it hangs.
status=0
deadline=$((started + seconds + 120))
for ((desk = 1; desk <= desks; ++desk)); do
    pid=${desk_pids[desk - 1]}
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.5
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$me: desk $desk hung; killing it" >&2
        kill -KILL "$pid"
        status=1
    fi
    wait "$pid" || { echo "$me: desk $desk failed" >&2; status=1; }
done
# All waited for: their pids may be another's now.
desk_pids=()

if $server; then
    mariadb_server start
else
    galera heal
fi
"$checker" check "$seed" "$seconds" "$history" "${sockets[@]}" || status=1
exit "$status"
