#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quellwatt and runs the whole test suite.
# The tests start their own private D-Bus buses and X servers and stop them again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
