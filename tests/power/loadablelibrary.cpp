// SPDX-License-Identifier: GPL-3.0-or-later
// A library for the library-loading test to put in places it trusts or not.
extern "C" __attribute__((visibility("default"))) int zol_test_loaded() {
    return 42;
}
