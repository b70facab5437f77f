#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The test classes of this program, each run in turn by main().
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<TestFactory>& testlist();

template <class T> struct RegisterTest {
    RegisterTest() {
        testlist().push_back([] { return std::make_unique<T>(); });
    }
};
