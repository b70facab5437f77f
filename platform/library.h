// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// Loading the user interface library at run time, so that the verbs never
// load it.
namespace platform {

// Loads a shared library for the rest of the run; nullptr, with the loader's
// message in `error`, when it can't be loaded. Only an absolute path is
// loaded, and only a file that no one else can have put there: the file and
// the folders above it belong to root, to us or to the owner of the running
// program, and no one else can write any of them (a folder with the sticky
// bit, as /tmp, aside).
void* loadLibrary(const std::string& path, std::string& error);

// The address of a function the library exports; nullptr when it has none.
void* librarySymbol(void* library, const char* name);

} // namespace platform
