#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a prefix with blanks in its name, as a user would
# ("cmake --install build --prefix P"), and checks that everything is in its
# standard place, that the binaries find each other only relative to
# themselves, and that the program names its install.
#     installprefix.sh BUILD-DIR PREFIX VERSION
set -euo pipefail
build=$1 prefix=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/zol \
    share/applications/quellwatt.desktop \
    share/metainfo/quellwatt.metainfo.xml \
    share/man/man1/zol.1.gz \
    share/icons/hicolor/scalable/apps/quellwatt.svg \
    share/doc/quellwatt/html/index.htm share/doc/quellwatt/html/timer.htm \
    share/doc/quellwatt/html/zol_configuration.htm \
    share/doc/quellwatt/copyright share/doc/quellwatt/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/quellwatt.png"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size picture"
done

# The user interface library and the remote-control module together in a
# folder of their own below lib/, and no library anywhere else.
mapfile -t libraries < <(find "$prefix" -name '*.so*' | sort)
[ "${libraries[*]##*/}" = "libzol_remote.so libzol_ui.so" ] ||
    fail "expected only libzol_remote.so and libzol_ui.so, found: ${libraries[*]}"
for library in "${libraries[@]}"; do
    case $library in
    "$prefix"/lib/*/lib*.so) ;;
    *) fail "${library##*/} installed at $library" ;;
    esac
done
[ "$(dirname "${libraries[0]}")" = "$(dirname "${libraries[1]}")" ] || fail "the libraries are not in one folder"

# Search paths only relative to the binary itself, never the build tree:
# the libraries look beside themselves; zol, which links none of ours (it
# loads them by their paths), has none.
for library in "${libraries[@]}"; do
    runpath=$(readelf -d "$library" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p')
    [ "$runpath" = '$ORIGIN' ] || fail "$library searches libraries in '$runpath'"
done
runpath=$(readelf -d "$prefix/bin/zol" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p')
[ -z "$runpath" ] || fail "zol searches libraries in '$runpath'"
bash "$(dirname "$0")/librarysearch.sh" "$prefix/bin/zol" "${libraries[@]}" >/dev/null

[ "$("$prefix/bin/zol" --version | head -1)" = "zol (Quellwatt) $version" ] || fail "zol --version: $("$prefix/bin/zol" --version)"
"$prefix/bin/zol" --help | grep -qF "the manual, $prefix/share/doc/quellwatt/html/index.htm" ||
    fail "zol --help does not name the installed manual: $("$prefix/bin/zol" --help | tail -1)"
echo "installed into $prefix"
