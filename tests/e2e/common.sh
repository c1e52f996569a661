# Pieces the end-to-end scripts share; sourced, after each has defined
# fail, $patience, $work, $sock, $source_dir, $login, $password and admin.
# shellcheck shell=bash disable=SC2154

# Bash reaps its children as they exit, keeping the status for wait.
running() {
    kill -0 "$1" 2>/dev/null
}

# $1 * $2 / $3, rounded like the program rounds, halves away from zero.
scale() {
    echo $(((2 * $1 * $2 + $3) / (2 * $3)))
}

sql() {
    "${admin[@]}" MyData -e "$1" || fail "query failed: $1"
}

# An empty table, and $login granted what the program needs, as anyone
# setting it up would.
create_table_and_login() {
    # Another test may have left the table altered or dropped.
    sql "DROP TABLE IF EXISTS kivrano_info"
    "${admin[@]}" <"$source_dir/db/schema.sql" || fail "loading db/schema.sql failed"
    sql "DROP USER IF EXISTS '$login'@'localhost'"
    "$source_dir/db/grant_login.sh" "$login" "$password" -- --no-defaults --socket="$sock" --user="$(id -un)" \
        >/dev/null || fail "db/grant_login.sh failed"
}

# An Xvfb of our own on the first free display from $1 to $2, clear of the
# low numbers people use by hand; one taken meanwhile by someone else just
# moves us on to the next. Sets xvfb_pid and DISPLAY.
start_xvfb() {
    local display deadline
    for display in $(seq "$1" "$2"); do
        [ ! -e "/tmp/.X$display-lock" ] || continue
        Xvfb ":$display" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
            3>"$work/display" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        deadline=$((SECONDS + patience))
        # The display number comes through once it accepts clients.
        until [ -s "$work/display" ]; do
            running "$xvfb_pid" || break
            [ "$SECONDS" -lt "$deadline" ] || fail "Xvfb :$display was not ready within $patience s"
            sleep 0.1
        done
        if [ -s "$work/display" ]; then
            export DISPLAY=:$display
            return
        fi
        wait "$xvfb_pid" || true
        xvfb_pid=
    done
    fail "no free display in :$1 to :$2; last Xvfb said: $(tail -n 3 "$work/xvfb.log" 2>/dev/null)"
}
