# Pieces the end-to-end scripts share; sourced, after each has defined
# fail, $sock, $source_dir, $login, $password and admin.
# shellcheck shell=bash disable=SC2154

# shellcheck source=../support/xvfb.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/../support/xvfb.sh"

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
