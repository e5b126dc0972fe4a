#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "kernel/machine.h"

namespace w95 {
namespace {

struct HeldLock {
    int fd = -1;
    int depth = 0;
};

// flock() locks belong to an open file description, so each thread keeps its own
// descriptors: two threads of one process exclude each other like two processes.
thread_local std::map<std::string, HeldLock> t_heldLocks;

}  // namespace

MachineLock::MachineLock(const Machine& machine, const std::string& name)
    : m_path(machine.SessionDir() + "/" + name + ".lock") {
    HeldLock& held = t_heldLocks[m_path];
    if (held.depth > 0) {
        ++held.depth;
        m_held = true;
        return;
    }
    mkdir(machine.SessionDir().c_str(), 0777);
    int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return;
        }
    }
    held.fd = fd;
    held.depth = 1;
    m_held = true;
}

MachineLock::~MachineLock() {
    if (!m_held) return;
    HeldLock& held = t_heldLocks[m_path];
    if (--held.depth == 0) {
        flock(held.fd, LOCK_UN);
        close(held.fd);
        t_heldLocks.erase(m_path);
    }
}

}  // namespace w95
