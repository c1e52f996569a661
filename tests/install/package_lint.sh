#!/bin/bash
# Builds the Debian package as the README says, in a build folder of its
# own configured for /usr, and holds it to Debian's checker: any error or
# warning from lintian fails. The package's version must be its
# changelog's newest, which lintian does not compare.
#
#   package_lint.sh SOURCE-DIR WORK-DIR CMAKE CPACK JOBS
#
# Run as root (as in CI), lintian warns on standard error that root is not
# recommended; that is about unpacking packages of unknown origin, and
# this one is built here. Its tags are the same as for a normal user.
set -euo pipefail

[ $# -eq 5 ] || { echo "usage: ${0##*/} SOURCE-DIR WORK-DIR CMAKE CPACK JOBS" >&2; exit 2; }
source_dir=$1 work=$2 cmake=$3 cpack=$4 jobs=$5
die() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p -- "$work"
build=$work/build
"$cmake" -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log" >&2; die "could not configure $build"; }
"$cmake" --build "$build" -j"$jobs" >"$work/build.log" 2>&1 \
    || { tail -n 50 "$work/build.log" >&2; die "could not build $build"; }
rm -f -- "$build"/kivrano_*.deb
(cd "$build" && "$cpack" -G DEB) >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; die "cpack could not make the package"; }
packages=("$build"/kivrano_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || die "cpack made no single package: ${packages[*]}"
package=${packages[0]}

echo "lintian ${package##*/}:"
lintian --fail-on error,warning --display-info "$package" || die "lintian found errors or warnings"

rm -rf -- "$work/unpacked"
dpkg-deb -x "$package" "$work/unpacked"
version=$(dpkg-deb -f "$package" Version)
logged=$(gzip -cd "$work/unpacked/usr/share/doc/kivrano/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$version" = "$logged" ] || die "the package is version $version, its changelog's newest entry $logged"
echo "${package##*/}: no lintian error or warning; version $version, as its changelog says"
