#!/bin/bash
# Installs the build into a staging folder, as a packager does, and checks
# that exactly the files an installed Kivrano needs land where they belong.
#
#   install_tree.sh SOURCE-DIR BUILD-DIR STAGE PREFIX BINDIR DATADIR
#
# BINDIR and DATADIR are the full install paths the build was configured
# with; the files land under STAGE followed by them.
set -euo pipefail

[ $# -eq 6 ] || { echo "usage: ${0##*/} SOURCE-DIR BUILD-DIR STAGE PREFIX BINDIR DATADIR" >&2; exit 2; }
source_dir=$1 build_dir=$2 stage=$3 prefix=$4 bindir=$5 datadir=$6
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

rm -rf -- "$stage"
DESTDIR=$stage cmake --install "$build_dir" >/dev/null
bin=$stage$bindir
data=$stage$datadir

# Anything more would end up in the package too, such as a test program.
expected=$(sort <<LIST
$bin/kivrano
$data/applications/kivrano.desktop
$data/doc/kivrano/changelog.gz
$data/doc/kivrano/copyright
$data/icons/hicolor/16x16/apps/kivrano.png
$data/icons/hicolor/32x32/apps/kivrano.png
$data/icons/hicolor/48x48/apps/kivrano.png
$data/kivrano/db/grant_login.sh
$data/kivrano/db/schema.sql
$data/kivrano/db/upgrade_schema.sh
$data/kivrano/kivrano.chm
$data/man/man1/kivrano.1.gz
$data/metainfo/invalid.kivrano.Kivrano.metainfo.xml
LIST
)
installed=$(find "$stage" \( -type f -o -type l \) | sort)
if [ "$installed" != "$expected" ]; then
    fail "the installed files differ from those expected (< expected, > installed):"
    diff <(echo "$expected") <(echo "$installed") | grep '^[<>]' >&2 || true
fi

for program in "$bin/kivrano" "$data/kivrano/db/grant_login.sh" "$data/kivrano/db/upgrade_schema.sh"; do
    [ -x "$program" ] || fail "$program is not executable"
done
for pair in db/schema.sql:kivrano/db/schema.sql db/grant_login.sh:kivrano/db/grant_login.sh \
    db/upgrade_schema.sh:kivrano/db/upgrade_schema.sh \
    dist/kivrano.desktop:applications/kivrano.desktop \
    dist/kivrano.metainfo.xml:metainfo/invalid.kivrano.Kivrano.metainfo.xml \
    dist/copyright:doc/kivrano/copyright; do
    cmp -s "$source_dir/${pair%%:*}" "$data/${pair#*:}" || fail "$data/${pair#*:} is not a copy of ${pair%%:*}"
done
gzip -cd "$data/doc/kivrano/changelog.gz" | cmp -s "$source_dir/dist/changelog" - \
    || fail "$data/doc/kivrano/changelog.gz is not dist/changelog, gzipped"
[ -s "$data/kivrano/kivrano.chm" ] || fail "the installed help file is empty"

# The copyright file names the holder and years of the rights notice the
# program shows, and the licence the AppStream data states; the changelog's
# newest entry is the AppStream data's newest release.
metainfo=$source_dir/dist/kivrano.metainfo.xml
copyright=$data/doc/kivrano/copyright
notice=$("$bin/kivrano" --version | sed -n 2p)
holder=$(sed -n '/^Files: \*$/,/^$/s/^Copyright: //p' "$copyright")
[ "Copyright (C) $holder" = "$notice" ] || fail "the copyright file names '$holder', the program '$notice'"
licence=$(sed -n '/^Files: \*$/,/^$/s/^License: //p' "$copyright")
stated=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$metainfo")
[ "$licence" = "$stated" ] || fail "the copyright file's licence is '$licence', the AppStream data's '$stated'"
release=$(grep -m1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo")
changelog=$(gzip -cd "$data/doc/kivrano/changelog.gz")
entry_version=$(dpkg-parsechangelog -l - -S Version <<<"$changelog")
entry_date=$(date -u -d "@$(dpkg-parsechangelog -l - -S Timestamp <<<"$changelog")" +%F)
[ "$release" = "<release version=\"$entry_version\" date=\"$entry_date\"" ] \
    || fail "the changelog's newest entry ($entry_version of $entry_date) is not the AppStream data's $release"

# The menu icons must be the window's XPM art, pixel for pixel, read here by
# another decoder than the one that wrote them.
xpm_of() {
    echo '/* XPM */'
    echo 'static char *icon[] = {'
    sed -n "/$1\\[\\] = {/,/^};/p" "$source_dir/dialog/app_icon.cpp" | sed 1d
}
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
for size in 16 32; do
    xpm_of "kAppIcon$size" >"$work/$size.xpm"
    png=$data/icons/hicolor/${size}x$size/apps/kivrano.png
    if ! differing=$(compare -channel RGBA -metric AE "$work/$size.xpm" "$png" null: 2>&1); then
        fail "$png is not the ${size}x$size XPM icon ($differing pixels differ)"
    fi
done
# 48x48 is the 32x32 blown up; smoothing would bring in colours the art
# lacks, and the see-through corners must stay so.
png48=$data/icons/hicolor/48x48/apps/kivrano.png
read -r geometry look48 < <(identify -format '%wx%h %k colours, opaque %[opaque]\n' "$png48")
read -r _ look32 < <(identify -format '%wx%h %k colours, opaque %[opaque]\n' "$data/icons/hicolor/32x32/apps/kivrano.png")
[ "$geometry" = 48x48 ] || fail "$png48 is $geometry"
[ "$look48" = "$look32" ] || fail "$png48 has $look48 where the 32x32 art has $look32"

# The metainfo, the menu entry and the icon must find one another once
# installed; the validator reads them as a software centre would.
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$stage$prefix" >"$work/tree.txt" 2>&1 \
        || { fail "appstreamcli validate-tree:"; cat "$work/tree.txt" >&2; }
fi

exit $status
