#!/bin/bash
# Installs what building, running and testing need, on Debian. Idempotent.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libmysql++-dev libmariadb-dev libchm-dev
    mariadb-server mariadb-client
    # The three-node cluster sandbox: the replication library, what its
    # rsync state transfer runs, and the tool that makes its certificates.
    galera-4 rsync iproute2 openssl
    fp-utils
    xvfb xdotool imagemagick x11-utils fonts-dejavu-core
    desktop-file-utils appstream
    # The Debian package's checker, and what renders the manual page.
    lintian man-db groff-base
    # The end-to-end journeys run under real window managers (xfwm4 keeps
    # its settings behind a session bus, from dbus below) and on Wayland.
    xfwm4 openbox weston qt6-wayland
    # The stored-form fuzz target needs clang's libFuzzer; the injection
    # tests build a Shift-JIS locale of their own.
    clang libclang-rt-14-dev locales
    # The subject list sorts by ICU collation; its tests run under the
    # locales generated below.
    libicu-dev
    # Glyphs for every script the notes may hold (CJK, Arabic, Hebrew,
    # emoji), and the screen-reader bus and client the accessibility test
    # reads the window through.
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
    at-spi2-core dbus python3-pyatspi gir1.2-atspi-2.0
    # The same test runs under GTK's platform theme, as GNOME users run Qt
    # programs.
    qt6-gtk-platformtheme
)
# Locales the tests sort under, generated the Debian way so that an upgrade
# of the locales package keeps them.
locales=(de_DE.UTF-8 sv_SE.UTF-8 fr_FR.UTF-8)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' \
        || missing+=("$package")
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    # Wait for another install in progress rather than fail on its lock.
    apt=(apt-get -q -o DPkg::Lock::Timeout=600)
    $sudo "${apt[@]}" update
    $sudo "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi

ungenerated=()
for locale in "${locales[@]}"; do
    [ "$(LC_ALL=$locale locale charmap 2>/dev/null)" = UTF-8 ] || ungenerated+=("$locale")
done
if [ ${#ungenerated[@]} -gt 0 ]; then
    for locale in "${ungenerated[@]}"; do
        line="$locale ${locale#*.}"
        if grep -q "^# *$line\$" /etc/locale.gen; then
            $sudo sed -i "s/^# *$line\$/$line/" /etc/locale.gen
        elif ! grep -q "^$line\$" /etc/locale.gen; then
            echo "$line" | $sudo tee -a /etc/locale.gen >/dev/null
        fi
    done
    $sudo locale-gen
fi
