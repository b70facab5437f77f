#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (missing packages installed with apt-get),
# builds Quellwatt into build/ and starts build/zol. Arguments go to the
# program: "bash scripts/run.sh" starts the tray program, "bash scripts/run.sh
# lockworkstation" performs that verb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    # No desktop to show the tray icon on (a bare server, ssh): run it
    # off-screen so that it still starts.
    echo "run.sh: no display; starting the tray program off-screen (QT_QPA_PLATFORM=offscreen)" >&2
    export QT_QPA_PLATFORM=offscreen
fi
exec "$top/build/zol" "$@"
