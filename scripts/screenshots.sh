#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures, docs/main-window.png and docs/power-menu.png:
# build/zol on a private X server (Xvfb) with a window manager (openbox) and
# a notification area (trayer), against mock services on private buses (a
# battery at 76 % on battery power, power-profiles-daemon), the tray icon
# clicked with xdotool and the screen captured with scrot. Run it by hand
# after a change to the main window or the menu, and commit the pictures.
#     bash scripts/screenshots.sh [BUILD-DIR]     (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --inside ]; then
    build=$(cd "${1:-$top/build}" && pwd)
    [ -x "$build/zol" ] || { echo "screenshots.sh: no $build/zol: build first (bash scripts/build.sh)" >&2; exit 1; }
    "$top/scripts/deps.sh" <(printf '%s\n' xvfb xauth openbox trayer xdotool scrot x11-xserver-utils x11-utils \
        dbus-daemon python3-dbusmock)
    exec /usr/bin/python3 "$top/tests/support/mockbus.py" --only upower,power_profiles_daemon,notification_daemon \
        --run bash "$0" --inside "$build"
fi

build=$2
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "screenshots.sh: $*" >&2; exit 1; }
# Waits until COMMAND succeeds (at most 10 s).
waitfor() {
    for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "gave up waiting for: $*"
}

Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
waitfor test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
xsetroot -solid '#4a6d8c'
openbox >/dev/null 2>&1 &
pids+=($!)
trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true --SetPartialStrut true \
    --transparent false --tint 0xd0d0d0 >/dev/null 2>&1 &
pids+=($!)
waitfor xdotool search --class trayer

mock() { /usr/bin/python3 "$top/tests/support/mockbus.py" call system "$@" >/dev/null; }
device=/org/freedesktop/UPower/devices/DisplayDevice
for property in "IsPresent <true>" "Type <uint32 2>" "State <uint32 2>" "Percentage <76.0>" \
    "TimeToEmpty <int64 13500>"; do
    mock org.freedesktop.UPower "$device" org.freedesktop.DBus.Properties.Set \
        "('org.freedesktop.UPower.Device', '${property%% *}', ${property#* })"
done
mock org.freedesktop.UPower /org/freedesktop/UPower org.freedesktop.DBus.Properties.Set \
    "('org.freedesktop.UPower', 'OnBattery', <true>)"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CONFIG_DIRS="$work/xdg" XDG_RUNTIME_DIR="$work/runtime" \
    LANG=C.UTF-8 "$build/zol" >"$work/zol.log" 2>&1 &
pids+=($!)
source "$top/scripts/trayready.sh"
trayready "${pids[-1]}" || fail "zol did not start: $(cat "$work/zol.log")"

# The tray icon: zol's only window at first, inside trayer's panel.
visible() { xdotool search --onlyvisible --class '^Quellwatt$'; }
waitfor visible
icon=$(visible | head -1)
eval "$(xdotool getwindowgeometry --shell "$icon")"
iconx=$((X + WIDTH / 2)) icony=$((Y + HEIGHT / 2))

# A click shows the main window.
xdotool mousemove "$iconx" "$icony" click 1
waitfor xdotool search --onlyvisible --name '^ZOL - Quellwatt$'
window=$(xdotool search --onlyvisible --name '^ZOL - Quellwatt$' | head -1)
xdotool windowactivate --sync "$window" || true
xdotool mousemove 0 0
sleep 0.5 # let it paint: nothing to wait on from outside
scrot --focused --border --overwrite "$top/docs/main-window.png"

# The right button opens the power menu (at the pointer).
xdotool mousemove "$iconx" "$icony" click 3
menu() { visible | grep -vx -e "$icon" -e "$window" | head -1; }
menushown() { [ -n "$(menu)" ]; }
waitfor menushown
sleep 0.5 # as above
eval "$(xdotool getwindowgeometry --shell "$(menu)")"
scrot --autoselect "$X,$Y,$WIDTH,$HEIGHT" --overwrite "$top/docs/power-menu.png"
echo "docs/main-window.png and docs/power-menu.png taken"
