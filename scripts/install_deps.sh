#!/bin/bash
# Installs what building, running and testing need, on Debian. Idempotent.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libmysql++-dev libmariadb-dev libchm-dev
    mariadb-server mariadb-client
    fp-utils
    xvfb xdotool imagemagick x11-utils fonts-dejavu-core
    desktop-file-utils appstream
    # The stored-form fuzz target needs clang's libFuzzer; the injection
    # tests build a Shift-JIS locale of their own.
    clang libclang-rt-14-dev locales
    # Glyphs for every script the notes may hold (CJK, Arabic, Hebrew,
    # emoji), and the screen-reader bus and client the accessibility test
    # reads the window through.
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
    at-spi2-core dbus python3-pyatspi gir1.2-atspi-2.0
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Wait for another install in progress rather than fail on its lock.
apt=(apt-get -q -o DPkg::Lock::Timeout=600)
$sudo "${apt[@]}" update
$sudo "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
