#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds and starts Quellwatt's tray program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
exec "$top/build/zol" "$@"
