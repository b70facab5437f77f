// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {

// Hands memory the program has freed back to the system, where the C
// library keeps it otherwise: after many connections closed, the heap's
// free pages would stay counted against the program for its whole run.
void releaseFreedMemory();

} // namespace platform
