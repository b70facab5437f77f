# SPDX-License-Identifier: GPL-3.0-or-later
# Install-time check that every folder the install writes to can be written
# (ZOL_INSTALL_DIRS, relative to the prefix or absolute), with DESTDIR
# honoured. Creating the folders is what the install does next anyway; the
# tools' own messages say why one can't be.
foreach(dir IN LISTS ZOL_INSTALL_DIRS)
    if(IS_ABSOLUTE "${dir}")
        set(target "$ENV{DESTDIR}${dir}")
    else()
        set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    set(probe "${target}/.quellwatt-install-probe")
    execute_process(COMMAND mkdir -p -- "${target}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE why)
    if(NOT failed)
        execute_process(COMMAND touch -- "${probe}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE why)
        file(REMOVE "${probe}")
    endif()
    if(failed)
        string(STRIP "${why}" why)
        message(FATAL_ERROR
            "Cannot install Quellwatt: the folder \"${target}\" can't be written:\n  ${why}\n"
            "Nothing was installed. Choose a prefix you may write to, for example "
            "\"cmake --install build --prefix ~/.local\", or install as a user who may write there "
            "(\"sudo cmake --install build\").")
    endif()
endforeach()
