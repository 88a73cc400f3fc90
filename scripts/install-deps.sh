#!/bin/sh
# Installs the Debian packages that building and testing nelin need, when any
# is missing, and the Slovak locale that the tests switch to.
set -eu

PACKAGES="cmake ninja-build g++ qt6-base-dev qt6-svg-dev libqcustomplot-dev libgtest-dev libbenchmark-dev libcli11-dev libxlsxwriter-dev python3-openpyxl libreoffice-calc-nogui
fonts-liberation2 fonts-dejavu-core locales
xvfb xdotool xclip x11-utils imagemagick poppler-utils dbus-x11 at-spi2-core python3-pyatspi ngspice
clang libclang-rt-14-dev desktop-file-utils appstream
emscripten nodejs chromium firefox-esr"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $package"
    fi
done

if [ "$(id -u)" = 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    as_root="none"
fi

if [ -n "$missing" ]; then
    if [ "$as_root" = none ]; then
        echo "Missing packages; install them as root with:" >&2
        echo "  apt-get update && apt-get install -y$missing" >&2
        exit 1
    fi
    echo "Installing:$missing"
    $as_root apt-get update -qq
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi

# npm comes with some builds of Node.js and apart from Debian's.
if ! command -v npm >/dev/null 2>&1; then
    if [ "$as_root" = none ]; then
        echo "Missing npm; install it as root with: apt-get install -y npm" >&2
        exit 1
    fi
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm
fi

# The browser tests' one package, as the lock file has it; installed again
# only when the lock file changed.
web="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json" 2>/dev/null; then
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.installed-lock.json)
fi

# A locale with a decimal comma, to show that numbers ignore the locale.
if ! locale -a 2>/dev/null | grep -qi '^sk_SK\.utf-*8$'; then
    if [ "$as_root" = none ]; then
        echo "Missing locale; make it as root with: localedef -i sk_SK -f UTF-8 sk_SK.UTF-8" >&2
        exit 1
    fi
    $as_root localedef -i sk_SK -f UTF-8 sk_SK.UTF-8
fi
