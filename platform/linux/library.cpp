#include "platform/library.h"

#include <dlfcn.h>

namespace platform {

void* loadLibrary(const std::string& path, std::string& error) {
    // Lazy, as for a program linked with its libraries: the many functions
    // of the libraries Qt brings along (ICU, fontconfig, ...) are bound when
    // first called instead of all at once here. Our own libraries are linked
    // with -z now, so a function they need that is missing still fails here.
    void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        error = dlerror();
    return library;
}

void* librarySymbol(void* library, const char* name) {
    return dlsym(library, name);
}

} // namespace platform
