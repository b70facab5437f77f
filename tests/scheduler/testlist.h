#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The test classes of the scheduler's test program, registered by each file.
using SchedulerTestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<SchedulerTestFactory>& schedulertests();

template <typename T> struct RegisterSchedulerTest {
    RegisterSchedulerTest() { schedulertests().push_back([] { return std::make_unique<T>(); }); }
};
