#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (the executable is build/zol), with the
# tests unless -DZOL_BUILD_TESTS=OFF is given.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOL_BUILD_TESTS=ON "$@"
cmake --build build --parallel "$(nproc)"
