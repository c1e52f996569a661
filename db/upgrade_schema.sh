#!/bin/bash
# Brings a notes table made before schema.sql had its keys up to date, in
# place: a primary key, the lookup index for subjects and the unique subject
# that a Galera cluster checks too. It works out every change from the
# table's own engine, row format, subject column and collation, checks them
# all first, and then makes them all or none.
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
# Why nothing can be done, what to do about it, and that nothing changed.
refuse() {
    {
        echo "$me: $1"
        shift
        for line; do echo "  $line"; done
        echo "Nothing was changed."
    } >&2
    exit 1
}
if [ $# -gt 0 ]; then
    [ "$1" = -- ] || {
        echo "usage: $me [-- MARIADB-CLIENT-OPTION...]" >&2
        exit 2
    }
    shift
fi
client=(mariadb "$@" --batch --raw --skip-column-names --skip-print-query-on-error
    --default-character-set=utf8mb4 --database=MyData)
ask() { "${client[@]}" -e "$1"; }
# The program's duplicate check looks a subject of up to this many
# characters up through the index, and longer ones without it.
min_reach=191
# Longer subjects are rare; the index stays small.
max_reach=768

# What the table is.
exists=$(ask "SELECT COUNT(*) FROM information_schema.TABLES
    WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'") || die "cannot reach the server"
[ "$exists" = 1 ] || die "MyData.kivrano_info does not exist: load schema.sql, beside this script, instead"
IFS=$'\t' read -r engine row_format page_size < <(ask "SELECT ENGINE, UPPER(ROW_FORMAT), @@innodb_page_size
    FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'") ||
    die "reading the table failed"
IFS=$'\t' read -r type chars octets charset collation < <(ask "SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH,
    CHARACTER_OCTET_LENGTH, CHARACTER_SET_NAME, COLLATION_NAME FROM information_schema.COLUMNS
    WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info' AND COLUMN_NAME = 'Subject'") ||
    refuse "MyData.kivrano_info has no Subject column." "Load schema.sql, beside this script, into a new table and copy the notes over."
case $type in
char | varchar | tinytext | text | mediumtext | longtext) ;;
*) refuse "Subject is $type, not text." "Convert it to TEXT: ALTER TABLE MyData.kivrano_info MODIFY Subject TEXT NULL" ;;
esac
column_of() {
    ask "SELECT CONCAT_WS(' ', DATA_TYPE, IS_NULLABLE, NULLIF(EXTRA, ''), GENERATION_EXPRESSION)
        FROM information_schema.COLUMNS
        WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info' AND COLUMN_NAME = '$1'"
}
# "UNIQUE column[(prefix)]" or "KEY column[(prefix)]" of an index, if it exists.
index_of() {
    ask "SELECT IFNULL(CONCAT(IF(MIN(NON_UNIQUE), 'KEY ', 'UNIQUE '),
            GROUP_CONCAT(COLUMN_NAME, IFNULL(CONCAT('(', SUB_PART, ')'), '') ORDER BY SEQ_IN_INDEX)), '')
        FROM information_schema.STATISTICS
        WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info' AND INDEX_NAME = '$1'"
}
note_id=$(column_of NoteId)
subject_key=$(column_of SubjectKey)
primary=$(index_of PRIMARY)
unique_subject=$(index_of Subject)
lookup=$(index_of SubjectLookup)

# How the collation compares, asked of the server: whether trailing spaces
# count (NO PAD) or not (PAD SPACE), and whether its weights are one level
# (then the weights of "ab" are those of "a" and of "b" one after the other).
text() { echo "CONVERT(_utf8mb4'$1' USING $charset) COLLATE $collation"; }
IFS=$'\t' read -r pad one_level space < <(ask "SELECT $(text a) = $(text 'a '),
    WEIGHT_STRING($(text ab)) = CONCAT(WEIGHT_STRING($(text a)), WEIGHT_STRING($(text b))),
    HEX(WEIGHT_STRING($(text ' ')))") || die "reading the collation $collation failed"
max_bytes=$(ask "SELECT MAXLEN FROM information_schema.CHARACTER_SETS WHERE CHARACTER_SET_NAME = '$charset'")

# The unique key holds the subject as the collation compares it: its
# weights, hashed. With PAD SPACE, 'apple ' = 'apple', so trailing weights
# of a space go; where the weights come in levels, trailing spaces go
# before the weights are taken. A CHAR column gives its value without the
# spaces that fill it, which the server wants said in the expression.
subject='`Subject`'
[ "$type" != char ] || subject='RTRIM(`Subject`)'
if [ "$pad" = 0 ]; then
    weights="WEIGHT_STRING($subject)"
elif [ "$one_level" = 1 ]; then
    weights="TRIM(TRAILING X'$space' FROM WEIGHT_STRING($subject))"
else
    weights='WEIGHT_STRING(RTRIM(`Subject`))'
fi
key_expression="SHA2($weights, 256)"

# The lookup index covers the whole subject where the engine and row format
# let a key be that long, so it never misses a row that = finds; else a
# prefix, and the program looks longer subjects up without it.
case $engine:$row_format in
InnoDB:REDUNDANT | InnoDB:COMPACT) key_bytes=767 ;;
InnoDB:*) key_bytes=$((page_size * 3 / 16 < 3072 ? page_size * 3 / 16 : 3072)) ;;
MyISAM:*) key_bytes=1000 ;;
*) refuse "MyData.kivrano_info uses the $engine engine, which Kivrano's keys do not support." \
    "Convert it to InnoDB: ALTER TABLE MyData.kivrano_info ENGINE=InnoDB" ;;
esac
reach=$((key_bytes / max_bytes))
case $type in
char | varchar)
    if [ "$chars" -le "$reach" ]; then
        reach=$chars
        lookup_part='`Subject`'
    fi
    ;;
*) [ $((octets / max_bytes)) -ge "$reach" ] || reach=$((octets / max_bytes)) ;;
esac
[ "$reach" -le "$max_reach" ] || reach=$max_reach
lookup_part=${lookup_part:-"\`Subject\`($reach)"}
if [ "$reach" -lt "$min_reach" ]; then
    case $type in
    char | varchar) ;;
    *) refuse "Subject is $type in $charset, and an index reaches only $reach of its characters." \
        "Convert it to TEXT: ALTER TABLE MyData.kivrano_info MODIFY Subject TEXT CHARACTER SET $charset COLLATE $collation NULL" ;;
    esac
fi

# What must change. The server writes a generation expression in a form of
# its own; compared without case, spaces and the arguments it adds.
canonical() { tr -d ' ' <<<"${1,,}" | sed -E 's/,0,0,[0-9]+\)/)/g'; }
changes=()
numbering=false
if [ -z "$primary" ]; then
    numbering=true
    [ -n "$note_id" ] || add_note_id=true
    changes+=('MODIFY `NoteId` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT' 'ADD PRIMARY KEY (`NoteId`)')
fi
key_column="CHAR(64) CHARACTER SET ascii COLLATE ascii_bin AS ($key_expression) STORED"
if [ -z "$subject_key" ]; then
    changes+=("ADD COLUMN \`SubjectKey\` $key_column")
elif [ "$(canonical "$subject_key")" != "$(canonical "char yes stored generated $key_expression")" ]; then
    [[ ${subject_key,,} == *generated* ]] ||
        refuse "MyData.kivrano_info has a column SubjectKey of its own; Kivrano's unique key needs that name." \
            "Rename it: ALTER TABLE MyData.kivrano_info RENAME COLUMN SubjectKey TO SomethingElse"
    changes+=("MODIFY \`SubjectKey\` $key_column")
fi
if [ "$unique_subject" != "UNIQUE SubjectKey" ]; then
    [ -z "$unique_subject" ] || changes+=('DROP KEY `Subject`')
    changes+=('ADD UNIQUE KEY `Subject` (`SubjectKey`)')
fi
if [ "$lookup" != "KEY $(tr -d '`' <<<"$lookup_part")" ]; then
    [ -z "$lookup" ] || changes+=('DROP KEY `SubjectLookup`')
    changes+=("ADD KEY \`SubjectLookup\` ($lookup_part)")
fi
if [ ${#changes[@]} -eq 0 ]; then
    echo "MyData.kivrano_info is up to date: its primary key, its subject lookup index and unique subjects."
    exit 0
fi

# Printed whole, one subject a line: a shared subject cannot become unique.
duplicates=$(ask "SELECT CONCAT(COUNT(*), ' notes: ', QUOTE(MIN(Subject)))
    FROM kivrano_info WHERE Subject IS NOT NULL GROUP BY $key_expression HAVING COUNT(*) > 1
    ORDER BY MIN(Subject)") || die "reading the subjects failed"
if [ -n "$duplicates" ]; then
    mapfile -t shared <<<"$duplicates"
    refuse "these subjects are held by more than one note, so they cannot be made unique:" "${shared[@]}" \
        "Merge or rename those notes, then run $me again."
fi

# A step that fails takes back what this run did before it.
undo() {
    if [ "${add_note_id:-}" = true ]; then
        ask 'ALTER TABLE kivrano_info DROP COLUMN `NoteId`' || die "$1; taking back the NoteId column failed too"
    fi
    die "$1; nothing was changed"
}
# The key column is numbered by a replicated update before it becomes the
# key: on a cluster, numbering rows in every node's own order could give
# one note two numbers. All the rest is one statement, whole or not at all.
if [ "${add_note_id:-}" = true ]; then
    ask 'ALTER TABLE kivrano_info ADD COLUMN `NoteId` BIGINT UNSIGNED NULL' || die "adding NoteId failed; nothing was changed"
fi
if $numbering; then
    ask "SET @next = (SELECT COALESCE(MAX(NoteId), 0) FROM kivrano_info);
        UPDATE kivrano_info SET NoteId = (@next := @next + 1) WHERE NoteId IS NULL" || undo "numbering the notes failed"
fi
statement=$(IFS=,; echo "${changes[*]}")
ask "SET SESSION sql_mode = 'STRICT_ALL_TABLES'; ALTER TABLE kivrano_info $statement" || undo "upgrading failed"
echo "MyData.kivrano_info has its primary key, its subject lookup index and unique subjects."
