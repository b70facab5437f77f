// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>

// The one tray program of a user: a lock that the running one holds, and a
// socket beside it on which later starts reach it. Both live in a folder
// only the user can reach, so no other user can hold the lock or send a
// request in the user's name.
namespace platform {

// $XDG_RUNTIME_DIR when it is set; otherwise the folder zol-<uid> in `tmp`
// (default $TMPDIR, else /tmp), made with mode 0700 when it is missing. An existing one must be a
// real folder (not a symbolic link: checked with lstat) owned by the user
// and closed to everyone else. Empty, with `problem` saying why, when there
// is no such place.
std::string instanceFolder(std::string& problem, const std::string& tmp = {});

enum class InstanceLock { Taken, Held, Failed };
// Takes the lock "ZOLMutex.lock" in `folder`, in one atomic step (flock), so
// of two starts at the same instant exactly one takes it. Taken: held until
// this process ends (not by the programs it starts). Held: another process
// holds it. Failed: the lock can't be made there, `problem` says why.
InstanceLock takeInstanceLock(const std::string& folder, std::string& problem);

// The socket "ZOLMutex.socket" in `folder`, listening, non-blocking and not
// inherited by started programs; -1 with `problem` saying why when it can't
// be made. Any left by a program that ended without removing it is replaced
// (only the lock's holder calls this). A folder of any length will do.
int listenForRequests(const std::string& folder, std::string& problem);

// Sends `request` (one word) to the program listening in `folder`. A
// program that is still starting is given a moment to listen. False, with
// `problem` saying why, when it could not be delivered (nothing listens).
bool sendRequest(const std::string& folder, const std::string& request, std::string& problem);

// The longest request taken, its line break included.
inline constexpr size_t kMaxRequestSize = 64;

// Takes one connection waiting on `listening`, non-blocking and not
// inherited by started programs; -1 when none waits. Connections of another
// user are closed unread and passed over.
int acceptRequest(int listening);

enum class RequestRead { Waiting, Complete, Failed };
// Reads, without waiting, what the connection holds now after what `buffer`
// already has. Complete, with `request` the word without its line break,
// once the line has come; Failed when the sender ended first or sent
// kMaxRequestSize bytes without a line break; Waiting otherwise.
RequestRead readRequest(int connection, std::string& buffer, std::string& request);

} // namespace platform
