#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the dynamic loader looks for the libraries of each binary given
# only in absolute folders: an empty or relative entry in a search path means
# the current folder (or one below it), so a program started from a folder
# anyone can write, such as a download folder or /tmp, would load a library
# put there.
#     librarysearch.sh BINARY...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
loader=$(readelf -l "$1" | sed -n 's/.*Requesting program interpreter: \(.*\)]/\1/p')
[ -x "$loader" ] || loader=/lib64/ld-linux-x86-64.so.2
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
for elf in "$@"; do
    elf=$(realpath "$elf")
    tried=$(cd "$empty" && LD_DEBUG=libs "$loader" --list "$elf" 2>&1 >/dev/null | sed -n 's/.*trying file=//p')
    "$loader" --list "$elf" >/dev/null || fail "$elf does not load"
    relative=$(grep -v '^/' <<<"$tried" | head -3 || true)
    [ -z "$relative" ] || fail "$elf: the loader looks for libraries in the current folder: ${relative//$'\n'/, }"
done
echo "only absolute folders searched for $# binaries"
