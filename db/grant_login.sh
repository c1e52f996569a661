#!/bin/bash
# Lets LOGIN@localhost read and write Kivrano's notes and nothing else.
#
#   grant_login.sh LOGIN [PASSWORD] [-- MARIADB-CLIENT-OPTION...]
#
# A missing account is created with PASSWORD; without one the password is
# read from stdin (silently from a terminal, else one line); empty is allowed.
# An account that already exists keeps its password. Options after -- go to
# the mariadb client, e.g. -- --socket=/x/mysqld.sock -uroot.
set -euo pipefail

me=${0##*/}
usage() {
    echo "usage: $me LOGIN [PASSWORD] [-- MARIADB-CLIENT-OPTION...]" >&2
    exit 2
}
die() {
    echo "$me: $*" >&2
    exit 1
}

[ $# -ge 1 ] || usage
case $1 in -h | --help) usage ;; esac
login=$1
shift
password=
have_password=false
if [ $# -gt 0 ] && [ "$1" != -- ]; then
    password=$1
    have_password=true
    shift
fi
if [ $# -gt 0 ]; then
    [ "$1" = -- ] || usage
    shift
fi
client=("$@")
[ -n "$login" ] || die "LOGIN must not be empty"
# The server would drop the space and grant some other account.
case $login in *' ') die "LOGIN must not end in a space" ;; esac
shown=${login//[[:cntrl:]]/?}

if ! $have_password; then
    if [ -t 0 ]; then
        IFS= read -r -s -p "Password for $shown@localhost (used only if the account is new): " password || true
        echo >&2
    else
        IFS= read -r password || true
    fi
fi

# Base64 carries any byte to the server as plain letters; the statements are
# then assembled there with QUOTE(), so nothing typed can reshape them.
# printf is a builtin, so neither value shows on any command line.
login64=$(printf %s "$login" | base64 -w0)
password64=$(printf %s "$password" | base64 -w0)
password=

# QUOTE() escapes with backslashes, which NO_BACKSLASH_ESCAPES would make
# literal; hence the session's own sql_mode.
outcome=$(mariadb "${client[@]}" --batch --skip-column-names --skip-print-query-on-error <<SQL
SET NAMES utf8mb4;
SET SESSION sql_mode = '';
SET @login_bytes = FROM_BASE64('$login64');
SET @password_bytes = FROM_BASE64('$password64');
SET @login = CONVERT(@login_bytes USING utf8mb4);
SET @password = CONVERT(@password_bytes USING utf8mb4);
DELIMITER //
BEGIN NOT ATOMIC
  -- A failed conversion turns bytes into '?', which would silently change them.
  IF CAST(@login AS BINARY) <> @login_bytes OR CAST(@password AS BINARY) <> @password_bytes THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'the login and the password must be UTF-8';
  END IF;
  -- Account names are stored as utf8mb3, which would turn an emoji into '?'.
  IF CAST(CONVERT(@login USING utf8mb3) AS BINARY) <> @login_bytes THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'the login must not hold characters beyond U+FFFF';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM information_schema.TABLES
                 WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyData.kivrano_info does not exist: load schema.sql, beside this script, first';
  END IF;
  SET @existed = EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = @login AND Host = 'localhost');
  EXECUTE IMMEDIATE CONCAT('CREATE USER IF NOT EXISTS ', QUOTE(@login), '@''localhost'' IDENTIFIED BY ', QUOTE(@password));
  EXECUTE IMMEDIATE CONCAT('GRANT SELECT, INSERT, UPDATE, DELETE ON \`MyData\`.\`kivrano_info\` TO ', QUOTE(@login), '@''localhost''');
  SELECT IF(@existed, 'existed', 'created');
END //
DELIMITER ;
SQL
) || die "granting failed"

case $outcome in
created) echo "Created $shown@localhost." ;;
existed)
    echo "$shown@localhost already existed: its password is unchanged."
    if $have_password; then
        echo "$me: the PASSWORD given was not applied" >&2
    fi
    ;;
*) die "unexpected answer from the server: $outcome" ;;
esac
echo "It may SELECT, INSERT, UPDATE and DELETE rows of MyData.kivrano_info."
