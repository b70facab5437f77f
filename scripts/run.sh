#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian 12 machine (the missing packages of packages.txt
# installed with apt-get; the tests' packages are left to test.sh), builds the
# program alone into build/ and starts build/zol. Without arguments the tray
# program starts detached from the terminal; arguments go to the program in
# the foreground ("bash scripts/run.sh lockworkstation" performs that verb).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" "$top/scripts/packages.txt"
"$top/scripts/build.sh" -DZOL_BUILD_TESTS=OFF
zol="$top/build/zol"
[ $# -eq 0 ] || exec "$zol" "$@"

where="in the tray" ending="with \"Exit\" in its menu or with"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    # No desktop to show the tray icon on (a bare server, ssh): run it
    # off-screen so that it still starts.
    export QT_QPA_PLATFORM=offscreen
    where="off-screen (no display: QT_QPA_PLATFORM=offscreen)" ending="with"
fi
log="$top/build/zol.log"
setsid "$zol" >"$log" 2>&1 </dev/null &
pid=$!
source "$top/scripts/trayready.sh"
ready=0
trayready "$pid" || ready=$?
if [ "$ready" -eq 1 ]; then
    if [ -s "$log" ]; then
        echo "run.sh: Quellwatt did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    echo "run.sh: Quellwatt already runs for this user: its window is shown."
    exit 0
fi
echo "Quellwatt is running $where as process $pid: end it $ending: kill $pid (output in build/zol.log)"
