#pragma once

#include <string>

// True when another tray program of this user already runs. Otherwise the
// lock on $XDG_RUNTIME_DIR/ZOLMutex.lock is taken and held until the process
// ends, and false is returned. Taking the lock is one atomic step (flock), so
// of two instances started at the same instant exactly one passes.
// `lockpath` replaces the default path (tests).
bool singleinstancecheck(const std::string& lockpath = {});

// $XDG_RUNTIME_DIR/ZOLMutex.lock; without XDG_RUNTIME_DIR, /tmp/ZOLMutex-<uid>.lock.
std::string singleinstancelockpath();
