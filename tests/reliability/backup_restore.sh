#!/bin/bash
# The sandbox's backup and restore, as a user runs them: notes with every
# awkward byte backed up while another client holds a transaction open, the
# sandbox wiped, restored, and compared byte for byte; the refusals to
# overwrite a backup or notes; a replacing restore.
#
#   backup_restore.sh SOURCE_DIR
set -euo pipefail
shopt -s inherit_errexit

if [ $# -ne 1 ]; then
    echo "usage: ${0##*/} SOURCE_DIR" >&2
    exit 2
fi
scripts=$1/scripts

work=$(mktemp -d)
# The scripts find the sandbox under the user's state folder: a private one.
export HOME=$work/home XDG_STATE_HOME=$work/state
sandbox=$XDG_STATE_HOME/kivrano/sandbox
holder=
cleanup() {
    [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
    bash "$scripts/mariadb_sandbox.sh" stop "$sandbox" >/dev/null 2>&1 || true
    rm -rf -- "$work"
}
trap cleanup EXIT
mkdir -p -- "$HOME"

client=(mariadb --no-defaults --socket="$sandbox/mysqld.sock" --user="$(id -un)" --default-character-set=utf8mb4
    --max-allowed-packet=1G --batch --skip-column-names MyData)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The bytes printf makes of its arguments, as an SQL text literal.
text() {
    echo "CONVERT(UNHEX('$(printf "$@" | od -An -v -tx1 | tr -d ' \n')') USING utf8mb4)"
}

note() {
    "${client[@]}" -e "INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES ($1,$2,$3,$4,$5)"
}

# Every column of every row, as its length and digest (NULL kept apart
# from the empty text), in an order that does not depend on the server.
snapshot() {
    local column columns=()
    for column in DateTaken Subject Keywords Notes Remarks; do
        columns+=("IFNULL(CONCAT(LENGTH($column),':',MD5($column)),'NULL')")
    done
    "${client[@]}" -e "SELECT HEX(Subject), $(IFS=,; echo "${columns[*]}") FROM kivrano_info ORDER BY HEX(Subject)"
}

bash "$scripts/mariadb_sandbox.sh" start "$sandbox" >/dev/null

# Rows as the program stores them and as any other client might have.
note "$(text 2026-12-22)" "$(text "O^Brien's \`notes\` \\\\ \"quoted\"")" "$(text 'k\tw')" \
    "$(text 'line one\r\nline two\nNUL:\0:end\x1a')" "$(text '\\N NULL')"
note "$(text 2026-12-23)" "$(text "'); DROP TABLE kivrano_info; -- */ /*")" "$(text ';')" \
    "$(text 'DELIMITER //\n\\! echo shell\nsource /etc/passwd')" "$(text '')"
note "$(text '')" "$(text 'résumé')" "$(text 'e\xcc\x81 \xef\xbb\xbf \xe2\x80\xa8')" \
    "$(text '日本語 עברית العربية 😀 👨‍👩‍👧')" NULL
note NULL "$(text 'resume ')" NULL NULL NULL
note NULL NULL "$(text 'no subject')" "$(text '   ')" "$(text '\t')"
# The column's limit, and a large mixed one.
"${client[@]}" -e "INSERT INTO kivrano_info (Subject,Notes)
    VALUES ('full', LEFT(REPEAT('0123456789abcdef', 1048576), 16777215)),
           ('mixed', REPEAT(CONVERT(UNHEX('$(printf 'ab\x27c\\ 日本語 😀\n' | od -An -v -tx1 | tr -d ' \n')') USING utf8mb4), 100000))"
before=$(snapshot)
[ "$(wc -l <<<"$before")" -eq 7 ] || fail "the fixture has $(wc -l <<<"$before") rows, not 7"

# Another client in the middle of a save: the backup neither waits for it
# nor takes its row.
{
    echo "START TRANSACTION; INSERT INTO kivrano_info (Subject) VALUES ('pending');"
    echo "SELECT SLEEP(60);"
} | "${client[@]}" >/dev/null &
holder=$!
deadline=$((SECONDS + 30))
until [ "$("${client[@]}" -e "SELECT COUNT(*) FROM information_schema.INNODB_TRX")" -gt 0 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the open transaction never started"
    sleep 0.1
done
backup="$work/notes backup.sql"
timeout 60 bash "$scripts/sandbox_backup.sh" "$backup" || fail "the backup failed or waited"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=
[ -s "$backup" ] || fail "the backup is empty"
! grep -q pending -- "$backup" || fail "the backup holds an uncommitted save"
[ "$(stat -c %a -- "$backup")" = 600 ] || fail "the backup is readable by others"

# An existing backup is kept.
cp -- "$backup" "$work/copy"
if bash "$scripts/sandbox_backup.sh" "$backup" 2>"$work/err"; then
    fail "a second backup overwrote '$backup'"
fi
grep -q "not overwriting" "$work/err" || fail "the refusal says: $(<"$work/err")"
cmp -s -- "$backup" "$work/copy" || fail "the refused backup changed '$backup'"

# Wiped: the restore brings up a new sandbox and fills it.
bash "$scripts/mariadb_sandbox.sh" stop "$sandbox"
rm -rf -- "$sandbox"
bash "$scripts/sandbox_restore.sh" "$backup"
bash "$scripts/mariadb_sandbox.sh" start "$sandbox" >/dev/null
after=$(snapshot)
[ "$after" = "$before" ] || fail "restored rows differ:
$(diff <(echo "$before") <(echo "$after"))"

# Notes present: a restore without --replace changes nothing.
"${client[@]}" -e "UPDATE kivrano_info SET Notes='changed since' WHERE Subject='full'"
changed=$(snapshot)
if bash "$scripts/sandbox_restore.sh" "$backup" 2>"$work/err"; then
    fail "a restore over existing notes went ahead"
fi
grep -q "already holds 7 notes" "$work/err" || fail "the refusal says: $(<"$work/err")"
[ "$(snapshot)" = "$changed" ] || fail "the refused restore changed the notes"

# Told to, it replaces them with the backup's.
bash "$scripts/sandbox_restore.sh" --replace "$backup"
[ "$(snapshot)" = "$before" ] || fail "the replacing restore differs from the backup"

# A file that is not a backup is refused before anything runs.
echo "DELETE FROM kivrano_info;" >"$work/not-a-backup.sql"
if bash "$scripts/sandbox_restore.sh" --replace "$work/not-a-backup.sql" 2>/dev/null; then
    fail "a file that is no backup was loaded"
fi
[ "$(snapshot)" = "$before" ] || fail "the refused file changed the notes"
echo "ok: backed up, wiped, restored byte for byte; refusals hold"
