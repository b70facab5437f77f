#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package made from the build ("cpack -G DEB"): lintian finds no
# error (its warnings are printed), it depends on runtime libraries only, and
# it installs, runs the verbs against mock services and removes cleanly. The
# install happens in a mount namespace of this test's own, on overlays of
# /usr, /etc and /var, so the machine (and whoever else uses it) never sees
# the package.
#     debpackage.sh BUILD-DIR VERSION
set -euo pipefail
build=$1 version=$2 deb=${3:-}
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ -z "$deb" ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
        echo "SKIP: installing the package needs root and a mount namespace"
        exit 77
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    (cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || fail "cpack: $(cat "$work/cpack.log")"
    deb=$(echo "$work"/quellwatt_"$version"_*.deb)
    [ -f "$deb" ] || fail "no package: $(ls "$work")"

    # Errors fail; warnings and remarks are shown.
    status=0
    report=$(lintian --fail-on error --display-info "$deb" 2>&1) || status=$?
    grep -v 'running with root privileges' <<<"$report" || true
    [ "$status" -eq 0 ] || fail "lintian found errors"
    # An optimised build is hardened as Debian's packages are: not even
    # lintian's remarks on hardening (hardening-no-fortify-functions, ...).
    if ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' "$build/CMakeCache.txt" && grep -q ' hardening-' <<<"$report"; then
        fail "lintian finds the binaries not hardened"
    fi

    # What a Wayland desktop needs, and a platform theme for the desktop's
    # colours, are recommended.
    recommends=$(dpkg-deb --field "$deb" Recommends)
    echo "Recommends: $recommends"
    for package in qt6-wayland xdg-desktop-portal qt6-gtk-platformtheme qt6-translations-l10n; do
        tr ',|' '\n\n' <<<"$recommends" | sed 's/(.*)//; s/ //g' | grep -qx "$package" ||
            fail "the package does not recommend $package"
    done

    homepage=$(dpkg-deb --field "$deb" Homepage)
    case $homepage in https://example.org/placeholder/quellwatt/*) ;; *) fail "Homepage $homepage is no placeholder" ;; esac

    depends=$(dpkg-deb --field "$deb" Depends)
    echo "Depends: $depends"
    while read -r package; do
        case $package in
        *-dev | *-dev-* | *python* | *dbus* | *xvfb* | *chromium* | *node* | cmake | ninja* | build-essential)
            fail "the package depends on $package, a build or test package" ;;
        lib*) ;;
        *) fail "the package depends on $package, which is no runtime library" ;;
        esac
    done < <(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//')

    unshare --mount bash "$0" "$build" "$version" "$deb"
    exit
fi

# In the namespace: the system's folders as overlays on a private tmpfs.
overlays=$(mktemp -d)
mount -t tmpfs tmpfs "$overlays"
for dir in usr etc var; do
    mkdir "$overlays/$dir" "$overlays/$dir.work"
    mount -t overlay overlay -o "lowerdir=/$dir,upperdir=$overlays/$dir,workdir=$overlays/$dir.work" "/$dir"
done
[ ! -e /usr/bin/zol ] || fail "/usr/bin/zol is there before the package is installed"

export DEBIAN_FRONTEND=noninteractive
dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
[ "$(/usr/bin/zol --version | head -1)" = "zol (Quellwatt) $version" ] || fail "the installed zol: $(/usr/bin/zol --version)"
# Read whole before grep -q looks at them: a writer still writing when grep
# has found its line and gone fails the pipeline (SIGPIPE, pipefail).
help=$(/usr/bin/zol --help)
grep -qF "the manual, /usr/share/doc/quellwatt/html/index.htm" <<<"$help" || fail "the installed zol finds no manual"
page=$(zcat /usr/share/man/man1/zol.1.gz | sed 's/\\://g')
grep -qxF '.I "/usr/share/doc/quellwatt/html/index.htm"' <<<"$page" ||
    fail "the manual page does not name /usr/share/doc/quellwatt/html/index.htm"
QT_QPA_PLATFORM=offscreen ZOL_EXECUTABLE=/usr/bin/zol "$build/test_entry" TestVerbs -silent ||
    fail "the verbs failed with the package's zol"

files=$(dpkg -L quellwatt)
dpkg --purge quellwatt >/dev/null || fail "dpkg --purge failed"
while read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] || fail "$path is left after the package was removed"
done <<<"$files"
[ ! -e /usr/lib/x86_64-linux-gnu/quellwatt ] && [ ! -e /usr/share/doc/quellwatt ] || fail "folders of the package are left"
echo "the package installed, ran and was removed"
