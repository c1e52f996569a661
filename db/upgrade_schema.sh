#!/bin/bash
# Brings a notes table made before schema.sql had its keys up to date, in
# place: a primary key, the lookup index for subjects and the unique subject
# that a Galera cluster checks too. It works out every change from the
# table's own engine, row format, columns, indexes and collation, checks them
# all first, and then makes them all or none. Indexes of the table's own stay.
#
#   upgrade_schema.sh [-- MARIADB-CLIENT-OPTION...]
#
# Options after -- go to the mariadb client, e.g. -- --socket=/x/mysqld.sock -uroot;
# a -p there is asked for once, for every step. Safe to run again. When two
# notes share a subject (as the table's collation compares them) it lists
# them and changes nothing.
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
trap 'exit 1' HUP INT TERM

# -p (or --password) with no value: the password is read here once and every
# client call gets it from a private option file, so that a mistyped one
# stops the first call, before anything changes.
options=()
ask_password=false
for option; do
    case $option in
    -p | --password) ask_password=true ;;
    *) options+=("$option") ;;
    esac
done
if $ask_password; then
    if [ -t 0 ]; then
        IFS= read -r -s -p "Enter password: " password || true
        echo >&2
    else
        IFS= read -r password || true
    fi
    secret=$(mktemp)
    trap 'rm -f -- "$secret"' EXIT
    # The client takes one defaults file and one extra file, named first; one
    # given there is read from ours instead.
    case ${options[0]:-} in
    --no-defaults) options[0]=--defaults-file=$secret ;;
    --defaults-file=* | --defaults-extra-file=*)
        printf '!include %s\n' "$(realpath -m -- "${options[0]#*=}")" >"$secret"
        options[0]=${options[0]%%=*}=$secret
        ;;
    *) options=(--defaults-extra-file="$secret" "${options[@]}") ;;
    esac
    # Quoted and escaped, so the client takes every character as typed.
    password=${password//\\/\\\\}
    printf '[client]\npassword="%s"\n' "${password//\"/\\\"}" >>"$secret"
    password=
    # ~/.my.cnf is read after an extra file: a password there would win.
    if [[ ${options[0]} == --defaults-extra-file=* ]] && [ -r "${HOME:-}/.my.cnf" ] &&
        my_print_defaults --defaults-file="$HOME/.my.cnf" mysql mariadb-client client client-server client-mariadb |
        grep '^--password' >/dev/null; then
        refuse "$HOME/.my.cnf gives a password, which the client would take instead of the one typed for -p." \
            "Leave out -p, or take the password out of $HOME/.my.cnf."
    fi
fi
client=(mariadb "${options[@]}" --batch --raw --skip-column-names --skip-print-query-on-error
    --default-character-set=utf8mb4 --database=MyData --init-command="SET SESSION sql_mode = 'STRICT_ALL_TABLES'")
ask() { "${client[@]}" -e "$1"; }
table="TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'"
# A column's name as SQL names it, built by the server.
name_of="CONCAT('\`', REPLACE(COLUMN_NAME, '\`', '\`\`'), '\`')"
# The program's duplicate check looks a subject of up to this many
# characters up through the index, and longer ones without it.
min_reach=191
# Longer subjects are rare; the index stays small.
max_reach=768

# What the table is.
exists=$(ask "SELECT COUNT(*) FROM information_schema.TABLES WHERE $table") || die "cannot reach the server; nothing was changed"
[ "$exists" = 1 ] || die "MyData.kivrano_info does not exist: load schema.sql, beside this script, instead"
IFS=$'\t' read -r engine row_format page_size < <(ask "SELECT ENGINE, UPPER(ROW_FORMAT), @@innodb_page_size
    FROM information_schema.TABLES WHERE $table") || die "reading the table failed"
IFS=$'\t' read -r type chars octets charset collation < <(ask "SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH,
    CHARACTER_OCTET_LENGTH, CHARACTER_SET_NAME, COLLATION_NAME FROM information_schema.COLUMNS
    WHERE $table AND COLUMN_NAME = 'Subject'") ||
    refuse "MyData.kivrano_info has no Subject column." "Load schema.sql, beside this script, into a new table and copy the notes over."
case $type in
char | varchar | tinytext | text | mediumtext | longtext) ;;
*) refuse "Subject is $type, not text." "Convert it to TEXT: ALTER TABLE MyData.kivrano_info MODIFY Subject TEXT NULL" ;;
esac
column_of() {
    ask "SELECT CONCAT_WS(' ', DATA_TYPE, IS_NULLABLE, NULLIF(EXTRA, ''), GENERATION_EXPRESSION)
        FROM information_schema.COLUMNS WHERE $table AND COLUMN_NAME = '$1'"
}
# "UNIQUE TYPE column[(prefix)],..." or "KEY TYPE ..." of an index, if it exists.
index_of() {
    ask "SELECT IFNULL(CONCAT(IF(MIN(NON_UNIQUE), 'KEY ', 'UNIQUE '), MIN(INDEX_TYPE), ' ',
            GROUP_CONCAT(COLUMN_NAME, IFNULL(CONCAT('(', SUB_PART, ')'), '') ORDER BY SEQ_IN_INDEX)), '')
        FROM information_schema.STATISTICS WHERE $table AND INDEX_NAME = '$1'"
}
note_id=$(column_of NoteId)
subject_key=$(column_of SubjectKey)
primary=$(index_of PRIMARY)
subject_index=$(index_of Subject)
key_index=$(index_of SubjectKey)
lookup=$(index_of SubjectLookup)
# The unique key on SubjectKey alone, whatever its name.
unique_key=$(ask "SELECT IFNULL(MIN(INDEX_NAME), '') FROM (SELECT INDEX_NAME FROM information_schema.STATISTICS
    WHERE $table GROUP BY INDEX_NAME
    HAVING MAX(NON_UNIQUE) = 0 AND COUNT(*) = 1 AND MAX(COLUMN_NAME) = 'SubjectKey') k")
# A column the table numbers its rows in already.
auto=$(ask "SELECT IFNULL(MIN($name_of), '') FROM information_schema.COLUMNS WHERE $table AND EXTRA LIKE '%auto_increment%'")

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

# What must change, and what is said of it once done.
changes=()
done_list=()
numbering=false
# Numbers a note gets from this run are above this one.
highest=0
# Up to ten numbers that more than one note has in the column.
shared_in() {
    ask "SELECT IFNULL(GROUP_CONCAT(n ORDER BY n SEPARATOR ', '), '') FROM (SELECT $1 AS n FROM kivrano_info
        WHERE $1 IS NOT NULL GROUP BY $1 HAVING COUNT(*) > 1 ORDER BY $1 LIMIT 10) d" || die "reading $1 failed"
}
if [ -z "$primary" ] && [ -n "$auto" ]; then
    # The table's own numbering is the key, if no two notes share a number.
    shared=$(shared_in "$auto")
    [ -z "$shared" ] ||
        refuse "$auto numbers the notes (AUTO_INCREMENT), but more than one note has each of these numbers in it: $shared, so it cannot be the primary key." \
            "Give each of those notes a number of its own, then run $me again."
    changes+=("ADD PRIMARY KEY ($auto)")
    done_list+=("made $auto, which numbers the notes already, the primary key")
elif [ -z "$primary" ]; then
    numbering=true
    if [ -z "$note_id" ]; then
        add_note_id=true
        done_list+=("numbered the notes in a new column NoteId, the primary key")
    else
        # An existing NoteId keeps its numbers; those without one get the next.
        case $note_id in
        *GENERATED*) why="NoteId is a generated column" ;;
        tinyint\ * | smallint\ * | mediumint\ * | int\ * | bigint\ *)
            IFS=$'\t' read -r below highest < <(ask "SELECT COUNT(IF(NoteId < 1, 1, NULL)), COALESCE(MAX(NoteId), 0)
                FROM kivrano_info") || die "reading NoteId failed"
            shared=$(shared_in NoteId)
            why=
            [ -z "$shared" ] || why="more than one note has each of these numbers in it: $shared"
            [ "$below" = 0 ] || why="$below notes have a number below 1 in it"
            ;;
        *) why="NoteId is ${note_id%% *}, not a whole number" ;;
        esac
        [ -z "$why" ] ||
            refuse "MyData.kivrano_info has a column NoteId of its own, which cannot be the primary key: $why." \
                "Rename it, and the notes get new numbers in a new NoteId: ALTER TABLE MyData.kivrano_info RENAME COLUMN NoteId TO OldNoteId"
        done_list+=("made NoteId the primary key; the notes it gave no number got the next ones after $highest")
    fi
    changes+=('MODIFY `NoteId` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT' 'ADD PRIMARY KEY (`NoteId`)')
fi
if $numbering; then
    # Numbering writes every row: an UPDATE trigger would do its own work on
    # each, which no undo could take back.
    triggers=$(ask "SELECT IFNULL(GROUP_CONCAT(TRIGGER_NAME ORDER BY TRIGGER_NAME SEPARATOR ', '), '')
        FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = 'MyData'
        AND EVENT_OBJECT_TABLE = 'kivrano_info' AND EVENT_MANIPULATION = 'UPDATE'") || die "reading the triggers failed"
    [ -z "$triggers" ] ||
        refuse "numbering the notes updates each of them, which would fire the table's UPDATE triggers: $triggers." \
            "Keep each trigger's definition (SHOW CREATE TRIGGER MyData.name), drop it, run $me again," \
            "then create the triggers again."
    # A column that takes the time of a change is set to itself, so it keeps
    # when each note last changed.
    IFS=$'\t' read -r keep kept < <(ask "SELECT IFNULL(GROUP_CONCAT(', ', name, ' = ', name SEPARATOR ''), ''),
        IFNULL(GROUP_CONCAT(name SEPARATOR ', '), '') FROM (SELECT $name_of AS name
        FROM information_schema.COLUMNS WHERE $table AND EXTRA LIKE '%on update%') c") || die "reading the columns failed"
    [ -z "$kept" ] || done_list+=("kept the times in $kept, which the numbering would have set to now")
fi

# The server writes a generation expression in a form of its own; compared
# without case, spaces and the arguments it adds.
canonical() { tr -d ' ' <<<"${1,,}" | sed -E 's/,0,0,[0-9]+\)/)/g'; }
key_column="CHAR(64) CHARACTER SET ascii COLLATE ascii_bin AS ($key_expression) STORED"
if [ -z "$subject_key" ]; then
    changes+=("ADD COLUMN \`SubjectKey\` $key_column")
    done_list+=("added the column SubjectKey: each subject as the table's collation compares it, hashed")
elif [ "$(canonical "$subject_key")" != "$(canonical "char yes stored generated $key_expression")" ]; then
    [[ ${subject_key,,} == *generated* ]] ||
        refuse "MyData.kivrano_info has a column SubjectKey of its own; Kivrano's unique key needs that name." \
            "Rename it: ALTER TABLE MyData.kivrano_info RENAME COLUMN SubjectKey TO SomethingElse"
    changes+=("MODIFY \`SubjectKey\` $key_column")
    done_list+=("made SubjectKey compare subjects as the table's collation $collation does")
fi
if [ -z "$unique_key" ]; then
    # schema.sql names it Subject; an index of the table's own by that name stays.
    if [ -z "$subject_index" ]; then
        unique_key=Subject
    elif [ -z "$key_index" ]; then
        unique_key=SubjectKey
        done_list+=("kept the table's own index Subject ($subject_index)")
    else
        refuse "MyData.kivrano_info has indexes named Subject and SubjectKey of its own; Kivrano's unique key needs one of those names." \
            "Rename one: ALTER TABLE MyData.kivrano_info RENAME INDEX SubjectKey TO SomethingElse"
    fi
    changes+=("ADD UNIQUE KEY \`$unique_key\` (\`SubjectKey\`)")
    done_list+=("added the unique key $unique_key on SubjectKey: no two notes share a subject")
fi
wanted_lookup=$(tr -d '`' <<<"$lookup_part")
if [ "$lookup" != "KEY BTREE $wanted_lookup" ]; then
    if [ -n "$lookup" ]; then
        # One on the subject alone is this script's, made for another reach.
        ours='^KEY BTREE Subject(\([0-9]+\))?$'
        [[ $lookup =~ $ours ]] ||
            refuse "MyData.kivrano_info has an index SubjectLookup of its own ($lookup); Kivrano's lookup index needs that name." \
                "Rename it: ALTER TABLE MyData.kivrano_info RENAME INDEX SubjectLookup TO SomethingElse"
        changes+=('DROP KEY `SubjectLookup`')
        done_list+=("replaced the lookup index SubjectLookup on ${lookup#KEY BTREE } by one on $wanted_lookup")
    else
        done_list+=("added the lookup index SubjectLookup on $wanted_lookup")
    fi
    changes+=("ADD KEY \`SubjectLookup\` ($lookup_part)")
fi
if [ ${#changes[@]} -eq 0 ]; then
    echo "MyData.kivrano_info is up to date: its primary key, its subject lookup index and unique subjects."
    exit 0
fi

# Printed whole, one subject a line: a shared subject cannot become unique.
# Each spelling is given as SQL reads it, so a trailing space or a line
# break shows, and with a count where several notes have it.
literal="REPLACE(REPLACE(REPLACE(QUOTE(MIN(Subject)), CHAR(10), '\\\\n'), CHAR(13), '\\\\r'), CHAR(9), '\\\\t')"
duplicates=$(ask "SELECT CONCAT(SUM(notes), ' notes: ', GROUP_CONCAT(spelling,
        IF(notes > 1, CONCAT(' (', notes, ' notes)'), '') ORDER BY bytes SEPARATOR ', ')), MIN(spelling)
    FROM (SELECT $key_expression AS k, BINARY Subject AS bytes, MIN(Subject) AS first, $literal AS spelling,
        COUNT(*) AS notes FROM kivrano_info WHERE Subject IS NOT NULL GROUP BY k, bytes) s
    GROUP BY k HAVING SUM(notes) > 1 ORDER BY MIN(first)") || die "reading the subjects failed"
if [ -n "$duplicates" ]; then
    mapfile -t rows <<<"$duplicates"
    shared=("${rows[@]%%$'\t'*}")
    example=${rows[0]#*$'\t'}
    refuse "these subjects are held by more than one note, so they cannot be made unique:" "${shared[@]}" \
        "Merge or rename those notes, then run $me again. A statement reaches one note of a spelling" \
        "when it compares bytes and stops at one row (Kivrano writes ' as ^ and \\ as \` in the table), e.g.:" \
        "UPDATE MyData.kivrano_info SET Subject = 'another subject' WHERE BINARY Subject = $example LIMIT 1"
fi

# A step that fails takes back what this run did before it.
undo() {
    if [ "${add_note_id:-}" = true ]; then
        ask 'ALTER TABLE kivrano_info DROP COLUMN `NoteId`' ||
            die "$1; the new column NoteId is still there: ALTER TABLE MyData.kivrano_info DROP COLUMN NoteId takes it away"
    elif $numbering; then
        local back="UPDATE kivrano_info SET NoteId = NULL$keep WHERE NoteId > $highest"
        ask "$back" || die "$1; the notes numbered in NoteId keep their numbers: $back takes them away"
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
    ask "SET @next = $highest; UPDATE kivrano_info SET NoteId = (@next := @next + 1)$keep WHERE NoteId IS NULL" ||
        undo "numbering the notes failed"
fi
statement=$(IFS=,; echo "${changes[*]}")
ask "ALTER TABLE kivrano_info $statement" || undo "upgrading failed"
echo "MyData.kivrano_info has its primary key, its subject lookup index and unique subjects. This run:"
for line in "${done_list[@]}"; do echo "  $line"; done
