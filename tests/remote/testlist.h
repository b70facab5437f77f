// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The test classes of this program register with the shared runner
// (static RegisterTest<TestHttpServer> registered;).
#include "tests/support/testrunner.h"
