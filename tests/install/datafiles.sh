#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed desktop entry, AppStream metadata and manual page, checked
# with the tools desktops and Debian check them with, and against the
# program: every action runs a real verb, every file names this version.
#     datafiles.sh PREFIX VERSION
set -euo pipefail
prefix=$1 version=$2
share="$prefix/share"
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop="$share/applications/quellwatt.desktop"
# Hints are advice (Categories=System;Utility; is asked for); warnings and
# errors fail.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
if grep -v ': hint: ' <<<"$report" | grep -q .; then fail "desktop-file-validate: $report"; fi
[ -n "$report" ] && echo "$report"

metainfo="$share/metainfo/quellwatt.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
# What it points at (validate-tree would check that too, but also wants the
# file named after the rDNS id, org.example.quellwatt.metainfo.xml).
grep -qF '<launchable type="desktop-id">quellwatt.desktop</launchable>' "$metainfo" || fail "launchable"
grep -qF '<icon type="stock">quellwatt</icon>' "$metainfo" && grep -qx 'Icon=quellwatt' "$desktop" || fail "icon"

# Until the project has a home of its own, every address in the metadata
# says it is a placeholder (README.md, "Placeholders").
while read -r url; do
    case $url in
    https://example.org/placeholder/quellwatt/*) ;;
    *) fail "$url in $metainfo is no placeholder" ;;
    esac
done < <(grep -o 'https\?://[^<"]*' "$metainfo")

# The licence: GPL-3.0-or-later, in the metadata and in the copyright file
# Debian's format gives (its first paragraph the files it covers).
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "no project_license in $metainfo"
copyright="$share/doc/quellwatt/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$copyright is not in Debian's copyright format"
[ "$(awk '/^Files: \*$/ { files = 1 } files && /^License:/ { print $2; exit }' "$copyright")" = GPL-3.0-or-later ] ||
    fail "$copyright gives no GPL-3.0-or-later for all files"
grep -qx 'License: GPL-3.0-or-later' "$copyright" || fail "$copyright has no text for GPL-3.0-or-later"

man=$(man --warnings -l "$share/man/man1/zol.1.gz" 2>&1 >/dev/null)
[ -z "$man" ] || fail "man --warnings: $man"
# Its FILES section names the manual where this install put it.
# (A long path may break after its slashes: "\:" there.)
manual=$(zcat "$share/man/man1/zol.1.gz" | sed -n '/^\.SH FILES/,/^\.SH/s/^\.I "\(.*index\.htm\)"$/\1/p' | sed 's/\\://g')
[ "$manual" = "$share/doc/quellwatt/html/index.htm" ] || fail "the manual page names the manual at '$manual'"
[ -f "$manual" ] || fail "no manual at $manual"

# Each Exec line is "zol" or "zol <verb>" with a verb the program has.
verbs=$("$prefix/bin/zol" --help | sed -n '/^Verbs:/,/^$/p')
while read -r exec; do
    words=($exec)
    [ "${words[0]}" = zol ] || fail "Exec=$exec does not start zol"
    [ ${#words[@]} -eq 1 ] && continue
    [ ${#words[@]} -eq 2 ] && grep -qw -- "${words[1]}" <<<"$verbs" || fail "Exec=$exec is no verb of zol"
done < <(sed -n 's/^Exec=//p' "$desktop")

# The newest release everywhere is the program's version.
[ "$("$prefix/bin/zol" --version | head -1)" = "zol (Quellwatt) $version" ] || fail "zol --version"
"$prefix/bin/zol" --version | grep -q "^License GPL-3.0-or-later" || fail "zol --version names no licence"
grep -o '<release version="[^"]*"' "$metainfo" | head -1 | grep -qF "\"$version\"" ||
    fail "the newest release of $metainfo is not $version"
zcat "$share/doc/quellwatt/changelog.gz" | head -1 | grep -qF "quellwatt ($version)" ||
    fail "the changelog's newest entry is not $version"
zcat "$share/man/man1/zol.1.gz" | grep -q "^\.TH ZOL 1 .*\"Quellwatt $version\"" || fail "the manual page is not for $version"
# The session bus interface's description, where the bus tools look for it.
interface="$share/dbus-1/interfaces/org.quellwatt.Quellwatt1.xml"
python3 -c 'import sys, xml.etree.ElementTree as tree
names = [i.get("name") for i in tree.parse(sys.argv[1]).getroot().iter("interface")]
sys.exit(names != ["org.quellwatt.Quellwatt1"])' "$interface" || fail "$interface is no description of org.quellwatt.Quellwatt1"
echo "desktop entry, metadata, bus interface and manual page are valid"

