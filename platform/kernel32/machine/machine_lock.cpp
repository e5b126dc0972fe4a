/*
 * Builds a named lock between threads and processes from flock() on a file in the machine's
 * session folder. A per-thread map from lock path to descriptor and depth makes it re-entrant: the
 * outermost acquire locks the file, and the release that brings the depth back to 0 unlocks it.
 * Each successful acquire therefore needs one release on the same thread, which the scoped class
 * supplies.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "kernel32/machine/machine.h"

namespace w95 {
namespace {

struct HeldLock {
    int fd = -1;
    int depth = 0;
};

// flock() locks belong to an open file description, so each thread keeps its own
// descriptors: two threads of one process exclude each other like two processes.
thread_local std::map<std::string, HeldLock> t_heldLocks;

std::string LockPath(const Machine& machine, const std::string& name) {
    return machine.SessionDir() + "/" + name + ".lock";
}

}  // namespace

bool AcquireMachineLock(const Machine& machine, const std::string& name) {
    std::string path = LockPath(machine, name);
    // This inserts an entry of depth 0 for a new path, so the failure returns below erase it; a
    // stray entry would let a later release count down from 0 to -1.
    HeldLock& held = t_heldLocks[path];
    if (held.depth > 0) {
        ++held.depth;
        return true;
    }
    mkdir(machine.SessionDir().c_str(), 0777);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        t_heldLocks.erase(path);
        return false;
    }
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            t_heldLocks.erase(path);
            return false;
        }
    }
    held.fd = fd;
    held.depth = 1;
    return true;
}

void ReleaseMachineLock(const Machine& machine, const std::string& name) {
    auto it = t_heldLocks.find(LockPath(machine, name));
    if (it == t_heldLocks.end()) return;
    if (--it->second.depth == 0) {
        flock(it->second.fd, LOCK_UN);
        close(it->second.fd);
        t_heldLocks.erase(it);
    }
}

MachineLock::MachineLock(const Machine& machine, const std::string& name)
    : m_machine(machine), m_name(name), m_held(AcquireMachineLock(machine, name)) {
}

MachineLock::~MachineLock() {
    if (m_held) ReleaseMachineLock(m_machine, m_name);
}

}  // namespace w95
