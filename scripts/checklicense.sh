#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file of the tree (C++, JavaScript, CMake, shell, Python,
# the scripts without a suffix that start with #!) does not name its licence
# in its first comment: "SPDX-License-Identifier: GPL-3.0-or-later" on its
# first line, or on its second after a #! line. Lists those that don't.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"
patterns=('*.cpp' '*.h' '*.mjs' 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' '*.sh' '*.py')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${patterns[@]}"
        git ls-files --cached --others --exclude-standard | grep -v '\.[^/]*$' | while read -r f; do
            [ -f "$f" ] && head -c2 "$f" | grep -q '^#!' && echo "$f"
        done)
else
    mapfile -t files < <(find . -path ./build -prune -o -path '*/node_modules' -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.mjs' -o -name CMakeLists.txt -o -name '*.cmake' \
        -o -name '*.sh' -o -name '*.py' \) -print)
fi
missing=0
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! head -2 "$f" | grep -qE '^(//|#) SPDX-License-Identifier: GPL-3\.0-or-later$'; then
        echo "no SPDX-License-Identifier: GPL-3.0-or-later in the first comment of $f"
        missing=1
    fi
done
exit $missing
