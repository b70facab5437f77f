# SPDX-License-Identifier: GPL-3.0-or-later
# Install-time step: the manual page for the prefix it is installed into,
# so that its FILES section names the HTML manual where this install puts it
# (a "cmake --install build --prefix ~/.local" as well as the package's
# /usr), compressed as Debian wants it (-n: no time stamp). Given:
# ZOL_MANPAGE_SOURCE, ZOL_MANPAGE_WORK, ZOL_MANPAGE_DESTINATION (relative to
# the prefix or absolute), ZOL_MANUALDIR (the same), PROJECT_VERSION.
set(ZOL_MANUAL_INDEX "${ZOL_MANUALDIR}/index.htm")
if(NOT IS_ABSOLUTE "${ZOL_MANUAL_INDEX}")
    set(ZOL_MANUAL_INDEX "${CMAKE_INSTALL_PREFIX}/${ZOL_MANUAL_INDEX}")
endif()
# Quoted as one argument of .I; a backslash or a quote in the path is written
# as troff's own escape.
string(REPLACE "\\" "\\e" ZOL_MANUAL_INDEX "${ZOL_MANUAL_INDEX}")
string(REPLACE "\"" "\\(dq" ZOL_MANUAL_INDEX "${ZOL_MANUAL_INDEX}")
# A path longer than the line may break after a slash (\:, which shows
# nothing).
string(REPLACE "/" "/\\:" ZOL_MANUAL_INDEX "${ZOL_MANUAL_INDEX}")
# One folder for each destination: installs into other prefixes at the same
# time (the package's, a test's) don't share a file.
string(MD5 key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(work "${ZOL_MANPAGE_WORK}/${key}")
file(REMOVE_RECURSE "${work}")
configure_file("${ZOL_MANPAGE_SOURCE}" "${work}/zol.1" @ONLY)
execute_process(COMMAND gzip -9n "${work}/zol.1" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip could not compress the manual page ${work}/zol.1")
endif()
set(destination "${ZOL_MANPAGE_DESTINATION}")
if(NOT IS_ABSOLUTE "${destination}")
    set(destination "${CMAKE_INSTALL_PREFIX}/${destination}")
endif()
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${work}/zol.1.gz")
