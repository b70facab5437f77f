# SPDX-License-Identifier: GPL-3.0-or-later
# Where an install puts the program's files (GNUInstallDirs), and how the
# program finds them again from the folder of bin/zol: only by paths relative
# to the executable, so that an install can be moved as a whole and never
# looks into the build tree.
include(GNUInstallDirs)
# The package's name in lower case, as Debian has it, unless chosen with -D
# (GNUInstallDirs, also included by Qt's package files, writes PROJECT_NAME).
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
    set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/quellwatt")
    set(CMAKE_INSTALL_FULL_DOCDIR "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}")
endif()

# Libraries only the program loads: a folder of their own, as Debian keeps
# private libraries, in the multiarch folder (lib/x86_64-linux-gnu/quellwatt)
# also below prefixes other than /usr, for which GNUInstallDirs says "lib":
# the Debian package is made from the same build.
set(ZOL_INSTALL_PRIVATELIBDIR "${CMAKE_INSTALL_LIBDIR}/quellwatt")
if(CMAKE_INSTALL_LIBDIR STREQUAL "lib" AND CMAKE_LIBRARY_ARCHITECTURE)
    set(ZOL_INSTALL_PRIVATELIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/quellwatt")
endif()
set(ZOL_INSTALL_MANUALDIR "${CMAKE_INSTALL_DOCDIR}/html")
# The user interface's translations (quellwatt_de.qm, ...), as Debian keeps a
# program's own data.
set(ZOL_INSTALL_TRANSLATIONSDIR "${CMAKE_INSTALL_DATADIR}/quellwatt/translations")

foreach(dir PRIVATELIBDIR MANUALDIR TRANSLATIONSDIR)
    set(full "${ZOL_INSTALL_${dir}}")
    if(NOT IS_ABSOLUTE "${full}")
        set(full "${CMAKE_INSTALL_PREFIX}/${full}")
    endif()
    file(RELATIVE_PATH ZOL_${dir}_FROM_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}" "${full}")
endforeach()

# Runs first at install time: a prefix that can't be written is said so at
# once, instead of a failed copy of the first file.
install(CODE "set(ZOL_INSTALL_DIRS \"${CMAKE_INSTALL_BINDIR}\" \"${ZOL_INSTALL_PRIVATELIBDIR}\" \"${CMAKE_INSTALL_DATADIR}\" \"${CMAKE_INSTALL_MANDIR}\" \"${CMAKE_INSTALL_DOCDIR}\")")
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/checkprefix.cmake")
