// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

// The wait of a due task for an event of the system (scheduler/tasktrigger.h:
// the user away, a process ending, the battery low, the network quiet),
// beside the wait for an idle CPU (scheduler/idlewait.h). The engine starts it
// when such a task becomes due or is found waiting at start-up, and stops it
// whenever the task is cleared. When the event comes the waiter shows its
// balloon and calls its owner's processScheduledExecution(), which stops the
// wait before it returns.
class TriggerWait {
public:
    virtual ~TriggerWait() = default;
    virtual void startTriggerWait() = 0;
    virtual void stopTriggerWait() = 0;
    // Why the event can't come now, told beside what is awaited ("there is
    // no battery"), or empty.
    virtual QString waitNote() const = 0;
    // Runs when waitNote() changed.
    void setNoteChanged(std::function<void()> changed) { m_noteChanged = std::move(changed); }

protected:
    void noteChanged() {
        if (m_noteChanged)
            m_noteChanged();
    }

private:
    std::function<void()> m_noteChanged;
};
