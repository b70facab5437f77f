#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The test classes of the application core's test program, registered by
// each file.
using AppTestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<AppTestFactory>& apptests();

template <typename T> struct RegisterAppTest {
    RegisterAppTest() {
        apptests().push_back([] { return std::make_unique<T>(); });
    }
};
