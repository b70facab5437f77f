#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (missing packages installed with apt-get),
# builds Quellwatt into build/ and runs the whole test suite. Arguments go to
# ctest ("bash scripts/test.sh -L dbus"). The tests start their own private
# D-Bus buses, mock services and X servers and stop them again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
cd "$top/build"
ctest --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 600 "$@"
