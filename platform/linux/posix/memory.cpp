// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/memory.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void releaseFreedMemory() {
#if defined(__GLIBC__)
    // Also the free pages inside the heap, not only at its top.
    malloc_trim(0);
#endif
}

} // namespace platform
