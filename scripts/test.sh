#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian 12 machine (missing packages of packages.txt and
# packages-tests.txt installed with apt-get), builds Quellwatt and its tests
# into build/ and runs the whole test suite. Arguments go to
# ctest ("bash scripts/test.sh -L dbus"). The tests start their own private
# D-Bus buses, mock services and X servers and stop them again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" "$top/scripts/packages.txt" "$top/scripts/packages-tests.txt"
"$top/scripts/build.sh" -DZOL_BUILD_TESTS=ON
cd "$top/build"
ctest --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 600 "$@"
