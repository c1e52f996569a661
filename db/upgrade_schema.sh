#!/bin/bash
# Brings a notes table made before schema.sql had its keys up to date, in
# place: a primary key, the lookup index for subjects and the unique subject
# that a Galera cluster checks too.
#
#   upgrade_schema.sh [-- MARIADB-CLIENT-OPTION...]
#
# Options after -- go to the mariadb client, e.g. -- --socket=/x/mysqld.sock -uroot.
# Safe to run again. When two notes share a subject (as the table's collation
# compares them) it lists those subjects and changes nothing.
set -euo pipefail

me=${0##*/}
die() {
    echo "$me: $*" >&2
    exit 1
}
if [ $# -gt 0 ]; then
    [ "$1" = -- ] || {
        echo "usage: $me [-- MARIADB-CLIENT-OPTION...]" >&2
        exit 2
    }
    shift
fi
client=(mariadb "$@" --batch --raw --skip-column-names --skip-print-query-on-error --database=MyData)

exists=$("${client[@]}" -e "SELECT COUNT(*) FROM information_schema.TABLES
    WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'") || die "cannot reach the server"
[ "$exists" = 1 ] || die "MyData.kivrano_info does not exist: load db/schema.sql instead"

# Printed whole, one subject a line: a shared subject cannot become unique.
duplicates=$("${client[@]}" -e "SELECT CONCAT(COUNT(*), ' notes: ', QUOTE(MIN(Subject)))
    FROM kivrano_info WHERE Subject IS NOT NULL GROUP BY Subject HAVING COUNT(*) > 1
    ORDER BY MIN(Subject)") || die "reading the subjects failed"
if [ -n "$duplicates" ]; then
    {
        echo "$me: these subjects are held by more than one note, so they cannot be made unique:"
        while IFS= read -r line; do
            echo "  $line"
        done <<<"$duplicates"
        echo "Nothing was changed. Merge or rename those notes, then run $me again."
    } >&2
    exit 1
fi

# Each step is one statement, so each either happens whole or not at all,
# and a step already done is left out. The key column is filled in by a
# replicated update before it becomes the key: on a cluster, numbering rows
# in every node's own order could give one note two numbers.
"${client[@]}" <<'SQL' || die "upgrading failed; what is done stays done, and running $me again goes on from there"
SET SESSION sql_mode = 'STRICT_ALL_TABLES';
DELIMITER //
BEGIN NOT ATOMIC
  DECLARE adds TEXT DEFAULT '';
  IF NOT EXISTS (SELECT 1 FROM information_schema.COLUMNS
                 WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info' AND COLUMN_NAME = 'NoteId') THEN
    SET adds = CONCAT_WS(', ', NULLIF(adds, ''), 'ADD COLUMN `NoteId` BIGINT UNSIGNED NULL');
  END IF;
  IF NOT EXISTS (SELECT 1 FROM information_schema.STATISTICS
                 WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info' AND INDEX_NAME = 'SubjectLookup') THEN
    SET adds = CONCAT_WS(', ', NULLIF(adds, ''), 'ADD KEY `SubjectLookup` (`Subject`(768))');
  END IF;
  -- The unique subject is a key on SubjectKey, which a cluster checks; an
  -- old HASH key on Subject itself goes.
  IF NOT EXISTS (SELECT 1 FROM information_schema.COLUMNS
                 WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info' AND COLUMN_NAME = 'SubjectKey') THEN
    IF EXISTS (SELECT 1 FROM information_schema.STATISTICS
               WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info' AND INDEX_NAME = 'Subject') THEN
      SET adds = CONCAT_WS(', ', NULLIF(adds, ''), 'DROP KEY `Subject`');
    END IF;
    SET adds = CONCAT_WS(', ', NULLIF(adds, ''),
      'ADD COLUMN `SubjectKey` CHAR(64) CHARACTER SET ascii COLLATE ascii_bin AS (SHA2(WEIGHT_STRING(`Subject`), 256)) STORED',
      'ADD UNIQUE KEY `Subject` (`SubjectKey`)');
  END IF;
  IF adds <> '' THEN
    EXECUTE IMMEDIATE CONCAT('ALTER TABLE kivrano_info ', adds);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM information_schema.STATISTICS
                 WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info' AND INDEX_NAME = 'PRIMARY') THEN
    SET @next = (SELECT COALESCE(MAX(NoteId), 0) FROM kivrano_info);
    UPDATE kivrano_info SET NoteId = (@next := @next + 1) WHERE NoteId IS NULL;
    ALTER TABLE kivrano_info MODIFY `NoteId` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT, ADD PRIMARY KEY (`NoteId`);
  END IF;
END //
DELIMITER ;
SQL
echo "MyData.kivrano_info has its primary key, its subject lookup index and unique subjects."
