// A host process named so that a reused pid is not mistaken for it: its pid and the
// time it started. Internal to the personality.
#pragma once
#include <sys/types.h>

#include <cstdint>

namespace w95::session {

struct ProcessIdentity {
    pid_t pid = 0;
    uint64_t startTime = 0;  // clock ticks after the host's boot, as /proc tells it
};

// The identity of a live process; false when it is gone or only a zombie.
bool IdentifyProcess(pid_t pid, ProcessIdentity& identity);
ProcessIdentity CurrentProcessIdentity();

// True while the very process named runs (not a zombie, not a later one with its pid).
bool IsAlive(const ProcessIdentity& process);

// This process's identity, read once per process (a forked child reads its own).
const ProcessIdentity& CachedProcessIdentity();
// True when `process` is this very process.
bool IsCurrentProcess(const ProcessIdentity& process);

}  // namespace w95::session
