// SPDX-License-Identifier: GPL-3.0-or-later

#include "testrunner.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Registered {
    const char* classname;
    std::function<std::unique_ptr<QObject>()> make;
    TestRun run;
};

// A function-local list: the files' registrations run before main(), in no
// fixed order relative to other files' globals.
std::vector<Registered>& registry() {
    static std::vector<Registered> list;
    return list;
}

} // namespace

void registerTest(const char* classname, std::function<std::unique_ptr<QObject>()> make, TestRun run) {
    registry().push_back({classname, std::move(make), run});
}

int runTests(int argc, char** argv) {
    // What Qt or the program under test keeps in the user's configuration
    // folder (the file dialog's history, a settings file a test forgot to
    // place) goes to a folder of the run's own, not the home of whoever runs
    // the tests. Tests that need a particular folder still set their own.
    QTemporaryDir configHome;
    if (configHome.isValid())
        qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    std::vector<const char*> named;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const bool isClass = std::any_of(registry().begin(), registry().end(),
                                         [&](const Registered& r) { return std::strcmp(argv[i], r.classname) == 0; });
        if (isClass)
            named.push_back(argv[i]);
        else
            rest.push_back(argv[i]);
    }
    int failures = 0;
    bool ranAny = false;
    for (const Registered& r : registry()) {
        const bool chosen =
            named.empty() ? r.run == TestRun::Always : std::any_of(named.begin(), named.end(), [&](const char* name) {
                return std::strcmp(name, r.classname) == 0;
            });
        if (!chosen)
            continue;
        ranAny = true;
        const std::unique_ptr<QObject> test = r.make();
        failures += QTest::qExec(test.get(), int(rest.size()), rest.data());
    }
    return failures == 0 && ranAny ? 0 : 1;
}
