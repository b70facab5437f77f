#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ file of the tree differs from what clang-format makes of it
# (the style is .clang-format at the top). Lists the files and the first
# differences; "clang-format -i <file>" puts a file right.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o -path '*/node_modules' -prune \
        -o \( -name '*.cpp' -o -name '*.h' \) -type f -print)
fi
for f in "${files[@]}"; do [[ -f $f ]] && printf '%s\0' "$f"; done |
    xargs -0 clang-format --dry-run -Werror --ferror-limit=3
