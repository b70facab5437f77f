#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the request-reader fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in its own build folder and runs it for a while.
#
#     run.sh [SECONDS] [BUILDDIR]     (defaults: 60, build-fuzz beside the sources)
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-60}
build=${2:-$top/build-fuzz}
mkdir -p "$build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_remote_reader
corpus=$build/fuzz-remote-corpus
mkdir -p "$corpus"
cp "$top"/tests/remote/fuzz/seeds/* "$corpus"/ 2>/dev/null || true
"$build/fuzz_remote_reader" -max_total_time="$seconds" -max_len=200000 -timeout=10 "$corpus"
