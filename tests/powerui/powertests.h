#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// The test classes of this program, each run in turn by main().
using PowerTestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<PowerTestFactory>& powertests();

template <class T> struct RegisterPowerTest {
    RegisterPowerTest() {
        powertests().push_back([] { return std::make_unique<T>(); });
    }
};
#define REGISTER_POWER_TEST(T) static RegisterPowerTest<T> register##T;
