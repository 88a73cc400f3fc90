#!/bin/sh
# Builds the Debian package from the default build, checks the menu entry and
# the AppStream metadata, installs the package on this machine, starts the
# installed program in an X server of its own and waits for its window, runs
# the installed nelin-batch without it, then removes the package again. Run after the README's build command, as root or
# with sudo.
set -eu
cd "$(dirname "$0")/.."
. scripts/xvfb.sh

if [ "$(id -u)" = 0 ]; then as_root=""; else as_root="sudo"; fi

desktop-file-validate packaging/nelin.desktop
appstreamcli validate --no-net packaging/sk.nelin.Nelin.metainfo.xml

rm -f build/nelin_*.deb
(cd build && cpack -G DEB)
package=$(ls build/nelin_*.deb)
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$package"

work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq nelin >/dev/null
}
trap cleanup EXIT

start_xvfb "$work" check-package

(cd "$work" && exec env -u QT_QPA_PLATFORM /usr/bin/nelin) &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Nelineárny elektrický systém$' | head -n 1)
# xdotool's search ignores case; the title must be exactly the window's.
if [ -z "$window" ] || [ "$(xdotool getwindowname "$window")" != "Nelineárny elektrický systém" ]; then
    echo "check-package: the installed program showed no window" >&2
    exit 1
fi
# The command-line program and its manual page came with it; it draws its
# pictures without the X server.
(cd "$work" && env -u DISPLAY /usr/bin/nelin-batch --steps 20 --csv run.csv --charts run- --format svg)
[ "$(wc -l < "$work/run.csv")" -eq 22 ] || { echo "check-package: nelin-batch wrote no CSV" >&2; exit 1; }
[ -s "$work/run-graf4.svg" ] || { echo "check-package: nelin-batch drew no picture" >&2; exit 1; }
[ -f /usr/share/man/man1/nelin-batch.1.gz ] || { echo "check-package: no manual page" >&2; exit 1; }
grep -q '<title>Nelineárny elektrický systém</title>' /usr/share/nelin/web/nelin.html || { echo "check-package: no page" >&2; exit 1; }
test -f /usr/share/nelin/web/site/manifest.webmanifest && test -f /usr/share/nelin/web/site/sw.js || { echo "check-package: no installable site" >&2; exit 1; }
echo "check-package: $package installs, the installed nelin shows its window and nelin-batch runs"
