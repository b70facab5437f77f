#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The test classes of the scheduler's test program, registered by each file.
// The end-to-end class runs alone (its own ctest entry, with the real
// program and mock buses); the others run together.
enum class SchedulerTestGroup { Unit, EndToEnd };

struct SchedulerTest {
    SchedulerTestGroup group;
    std::function<std::unique_ptr<QObject>()> make;
};
std::vector<SchedulerTest>& schedulertests();

template <typename T> struct RegisterSchedulerTest {
    explicit RegisterSchedulerTest(SchedulerTestGroup group = SchedulerTestGroup::Unit) {
        schedulertests().push_back({group, [] { return std::make_unique<T>(); }});
    }
};
