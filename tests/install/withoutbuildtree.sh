#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed zol with the source and build trees gone: both are hidden
# under empty, read-only file systems in a mount namespace of this test's
# own, so that anything the program looked for there would be missing. The
# tray program must still start (offscreen), load its user interface from
# the install and, ended by SIGTERM, save its settings and exit with 0;
# started again with its remote-control server on, load the server's module
# from the install and answer on the server's port.
#     withoutbuildtree.sh SOURCE-DIR BUILD-DIR PREFIX
set -euo pipefail
source=$1 build=$2 prefix=$3
zol="$prefix/bin/zol"

if [ -z "${ZOL_TREES_HIDDEN:-}" ]; then
    namespace=(unshare --mount)
    [ "$(id -u)" -eq 0 ] || namespace+=(--map-root-user)
    if ! "${namespace[@]}" true 2>/dev/null; then
        echo "SKIP: no mount namespace may be made here (${namespace[*]})"
        exit 77
    fi
    # The script is read before the trees go, and what it uses with it.
    script="$(cat "$source/scripts/trayready.sh")"$'\n'"$(cat "$0")"
    exec "${namespace[@]}" env ZOL_TREES_HIDDEN=1 bash -c "$script" withoutbuildtree.sh "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
for tree in "$build" "$source"; do
    [ -d "$tree" ] && mount -t tmpfs -o ro,mode=0755 tmpfs "$tree"
done
[ -z "$(ls -A "$source")" ] || fail "the source tree is still there"

[ "$("$zol" --version | head -1 | cut -d' ' -f1-2)" = "zol (Quellwatt)" ] || fail "zol --version"
"$zol" --help | grep -qF "the manual, $prefix/share/doc/quellwatt/html/index.htm" || fail "zol --help finds no manual"

work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/bus DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus \
    "$zol" >"$work/log" 2>&1 &
pid=$!
trayready "$pid" || fail "the tray program did not start: $(cat "$work/log")"
grep -F libzol_ui "/proc/$pid/maps" 2>/dev/null | grep -qF "$prefix/lib/" ||
    fail "the tray program did not load its user interface from the install: $(cat "$work/log")"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the tray program ended with $status: $(cat "$work/log")"
conf=$work/home/.config/Brondel/ZOL.conf
[ -f "$conf" ] || fail "the tray program saved no settings: $(cat "$work/log")"

# Its remote-control server, switched on, loads its module from the install
# too and answers (a request without credentials: 401).
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -i -e "s/^web_auto=.*/web_auto=1/" -e "s/^web_port=.*/web_port=$port/" "$conf"
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/bus DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus \
    "$zol" >"$work/log" 2>&1 &
pid=$!
trayready "$pid" || fail "the tray program did not start again: $(cat "$work/log")"
answer=
for _ in $(seq 100); do
    answer=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/" || true)
    [ "$answer" = 401 ] && break
    sleep 0.1
done
[ "$answer" = 401 ] || fail "the remote-control server did not answer on port $port ($answer): $(cat "$work/log")"
grep -F libzol_remote "/proc/$pid/maps" 2>/dev/null | grep -qF "$prefix/lib/" ||
    fail "the tray program did not load its remote-control module from the install: $(cat "$work/log")"
kill -TERM "$pid"
wait "$pid" || true
pid=""
echo "the installed program ran with $source and $build hidden"
