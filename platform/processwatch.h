// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The user's own processes, found by name or number, and the wait for one
// of them to end.
namespace platform {

// One process as the system lists it.
struct ProcessEntry {
    int pid = 0;
    std::string name; // its short name (/proc/<pid>/comm), or its program's file name when that is longer
    // Where the process began, so that a number the system gave again to
    // another process is not taken for it: the boot it runs in and its start
    // after that boot, as one text ("" when it can't be read).
    std::string start;
};

// The processes of the calling user (the real user id), this one left out,
// in the order of their numbers.
std::vector<ProcessEntry> userProcesses();

// The start text of process `pid` (ProcessEntry::start), or "" when there is
// no such process.
std::string processStart(int pid);

// The processes of `processes` that `name` names: its short name, or its
// program's file name (the short name is cut at 15 characters).
std::vector<ProcessEntry> processesNamed(const std::vector<ProcessEntry>& processes, const std::string& name);

// Waits for one process to end with no polling: its descriptor becomes
// readable when it ends (a pidfd). A process that had already ended, or
// whose number now belongs to a process begun at another start than
// `start`, has ended at once. Where the system gives no pidfd (a kernel
// before 5.3, a sandbox that forbids the call) there is no descriptor and
// ended() has to be asked from time to time.
class ProcessEndWatch {
public:
    virtual ~ProcessEndWatch() = default;
    virtual bool ended() = 0;
    // Readable once the process ended; -1 when it had ended already, or
    // when there is no pidfd (then ended() is false until it has).
    virtual int pollDescriptor() const = 0;
};
std::unique_ptr<ProcessEndWatch> watchProcessEnd(int pid, const std::string& start);

} // namespace platform
