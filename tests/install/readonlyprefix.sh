#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An install into a prefix that can't be written, also not by root, and into
# one whose share/ alone is read-only: a clear message from the first step,
# a failure, and nothing installed.
#     readonlyprefix.sh BUILD-DIR
set -euo pipefail
build=$1 work=${2:-} how=${3:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
# CMake wraps a message at blanks to fit its lines (a long prefix moves to a
# line of its own): compared with every run of blanks and line ends as one
# blank.
flat() { printf '%s' "$1" | tr -s ' \n' ' '; }

if [ -z "$work" ]; then
    work=$(mktemp -d)
    mkdir -p "$work/ro" "$work/rw/usr/share"
    status=0
    if [ "$(id -u)" -eq 0 ]; then
        # Permissions don't stop root: read-only mounts, in a mount namespace
        # of this test's own.
        if ! unshare --mount true 2>/dev/null; then
            rm -rf "$work"
            echo "SKIP: no mount namespace may be made here"
            exit 77
        fi
        unshare --mount bash "$0" "$build" "$work" mount || status=$?
    else
        chmod a-w "$work/ro" "$work/rw/usr/share"
        bash "$0" "$build" "$work" || status=$?
        chmod u+w "$work/ro" "$work/rw/usr/share"
    fi
    rm -rf "$work"
    exit $status
fi

if [ "$how" = mount ]; then
    mount -t tmpfs -o ro tmpfs "$work/ro"
    mount -t tmpfs -o ro tmpfs "$work/rw/usr/share"
fi
for prefix in "$work/ro/usr" "$work/rw/usr"; do
    status=0
    output=$(cmake --install "$build" --prefix "$prefix" 2>&1) || status=$?
    [ "$status" -ne 0 ] || fail "the install into $prefix succeeded"
    grep -qF "$(flat "Cannot install Quellwatt: the folder \"$prefix")" <<<"$(flat "$output")" ||
        fail "no clear message for $prefix: $output"
    if grep -q "Installing:" <<<"$output"; then fail "files were installed into $prefix: $output"; fi
    [ -z "$(find "$prefix" -type f 2>/dev/null)" ] || fail "files were left in $prefix"
    grep -A2 "Cannot install" <<<"$output"
done
