#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser test: a private system bus with a mock logind, the remote
# server (the tray program zol with the server switched on in fresh
# settings, or the test host, see ../remoteserver.sh), and Debian's chromium
# logging in with Digest; pages of another port and another site, and a page
# rebound to the server, must not get a command run with those credentials,
# a navigation from elsewhere is asked about first (browser.mjs), and the
# menu's command link must run it: the mock logind must then have been asked
# to lock the session. The tray program must then switch
# the power profile on the remote "powerplan1" and end on the remote "exit".
#
#     run.sh PROGRAM PACKAGES
#
# PACKAGES is the folder in the build tree where ctest's
# remote_browser_packages installed the npm packages (package.json and
# package-lock.json copied there, then "npm ci").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
export ZOL_BROWSER_PACKAGES=$(realpath "$2")
mockbus=$here/../../support/mockbus.py

if [ ! -d "$ZOL_BROWSER_PACKAGES/node_modules/playwright-core" ]; then
    echo "no playwright-core in $ZOL_BROWSER_PACKAGES (ctest -R remote_browser_packages installs it)" >&2
    exit 1
fi
if [ -z "${DBUS_SYSTEM_BUS_ADDRESS:-}" ] || [ -z "${ZOL_BROWSER_TEST_INNER:-}" ]; then
    export ZOL_BROWSER_TEST_INNER=1
    exec /usr/bin/python3 "$mockbus" --only logind,power_profiles_daemon --run bash "$here/run.sh" "$program" "$ZOL_BROWSER_PACKAGES"
fi

work=$(mktemp -d)
hostpid=
xvfbpid=
# Everything the test starts runs with an empty home folder, which must
# stay empty: the browser's own folder is in the build tree, beside the
# packages, one for each program tested.
export ZOL_BROWSER_HOME=$ZOL_BROWSER_PACKAGES/home-$(basename "$program")
mkdir "$work/home"
export HOME=$work/home
cleanup() {
    if [ -n "$hostpid" ]; then kill "$hostpid" 2>/dev/null || true; wait "$hostpid" 2>/dev/null || true; fi
    if [ -n "$xvfbpid" ]; then kill "$xvfbpid" 2>/dev/null || true; wait "$xvfbpid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# zol.test is a name of the server (web_hosts); browser.mjs resolves it.
export ZOL_WEB_HOSTS=zol.test
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
. "$here/../remoteserver.sh"
# The tray program reads a screen of its own (a private X server) for the
# phone page's screenshot; the test host has none and says so.
unset DISPLAY
if [ "$(basename "$program")" = zol ]; then
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfbpid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
    export ZOL_BROWSER_SCREEN=800x600
fi
ZOL_TESTHOST_TRACE=1 start_remote_server "$program" "$port" "$work" "$work/host.log"
hostpid=$SERVER_PID

node "$here/browser.mjs" "http://127.0.0.1:$port" "${ZOL_BROWSER_SHOTS:-$work}" || { cat "$work/host.log"; exit 1; }

calls=$(/usr/bin/python3 "$mockbus" calls logind)
echo "logind received: $calls"
echo "$calls" | grep -q '^LockSession' || { echo "logind was not asked to lock"; exit 1; }
if [ "$(basename "$program")" = zol ]; then
    # The remote plan switch is the plan button's: the power profile changes.
    curl -s --digest -u "zol:$ZOL_WEB_PASS" "http://127.0.0.1:$port/command/powerplan1" |
        grep -q 'Switching to Power Saver power plan' || { echo "no plan switch page"; exit 1; }
    profile=$(/usr/bin/python3 "$mockbus" call system net.hadess.PowerProfiles /net/hadess/PowerProfiles \
        org.freedesktop.DBus.Properties.Get "('net.hadess.PowerProfiles', 'ActiveProfile')")
    echo "active profile after powerplan1: $profile"
    echo "$profile" | grep -q "power-saver" || { echo "the plan was not switched"; exit 1; }
    # The remote "exit" ends the tray program through its own way out.
    curl -s --digest -u "zol:$ZOL_WEB_PASS" "http://127.0.0.1:$port/command/exit" | grep -q 'Exiting ZOL'
    for _ in $(seq 300); do kill -0 "$hostpid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$hostpid" 2>/dev/null; then echo "zol did not end on the remote exit"; exit 1; fi
    wait "$hostpid" || { echo "zol ended with status $?"; exit 1; }
    hostpid=
    echo "zol ended on the remote exit"
else
    # The test host names the scheme that admitted each request.
    echo "server saw:"; grep '^GET' "$work/host.log"
    grep -q '^GET /command/lockworkstation Digest$' "$work/host.log" || { echo "the command did not come with Digest"; exit 1; }
    # The other pages' requests came with the credentials: refused for being
    # cross-site, not for want of a login.
    [ "$(grep -c '^GET /command/lockworkstation Digest$' "$work/host.log")" -ge 3 ] &&
        grep -q '^GET /command/sleep Digest$' "$work/host.log" ||
        { echo "the other pages' requests did not come with the credentials"; exit 1; }
fi
left=$(cd "$HOME" && find . -mindepth 1 | sort)
[ -z "$left" ] || { echo "the test wrote into the home folder:"; echo "$left"; exit 1; }
echo "browser test passed"
