#!/usr/bin/env bash
# Installs what building, running and testing the program needs on Debian 12, from a bare base
# system on. Packages and locales already present are left alone, so a second run is quick.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    libicu-dev libfontconfig-dev libbenchmark-dev libgtest-dev
    clang libclang-rt-14-dev clang-format shellcheck
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fontconfig locales
    xvfb xauth fluxbox xdotool x11-utils x11-xkb-utils wmctrl imagemagick dbus-x11
    qt6-translations-l10n desktop-file-utils file libglib2.0-bin
    at-spi2-core python3-gi gir1.2-atspi-2.0
    orca speech-dispatcher libao4
    weston qt6-wayland lintian appstream
    g++-mingw-w64-x86-64 wine wine64 fonts-wine nsis googletest icoutils zip unzip
    emscripten node-acorn chromium ca-certificates
    firefox-esr webkit2gtk-driver fonttools python3-brotli
)
# The web page's end-to-end tests drive Chromium, Firefox ESR and WebKitGTK: webkit2gtk-driver's
# WebKitWebDriver starts the MiniBrowser of libwebkit2gtk-4.1-0, which it depends on together
# with bubblewrap and xdg-dbus-proxy for the web process's sandbox.
# Debian's npm, unless a Node.js of the machine's own brings one (Debian's would conflict with it).
command -v npm >/dev/null || packages+=(npm)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The locales that the tests set: Czech, the program's own language, and Japanese and Russian
# for the code pages of the Windows side.
for locale in cs_CZ ja_JP ru_RU; do
    locale -a | grep -qx "${locale}.utf8" || $sudo localedef -i "$locale" -f UTF-8 "${locale}.UTF-8"
done
