// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/scheduledtask.h"

// The confirmation countdown shown before a task runs.
class TaskConfirmation {
public:
    virtual ~TaskConfirmation() = default;
    // Shows the countdown for `task` modally; true when it closed with modal
    // result 1 (OK, or the count ran out).
    virtual bool confirmTask(const ScheduledTask& task) = 0;
};
