/*
 * Tells processes apart by pid and start time, both checked against /proc. IdentifyProcess does
 * the reading; the other functions compare what it finds with an identity taken earlier. The
 * identity of this process is cached for each thread.
 */
#include "kernel32/process/process_identity.h"

#include <unistd.h>

#include <sstream>
#include <string>

#include "host/whole_file.h"

namespace w95::session {

bool IdentifyProcess(pid_t pid, ProcessIdentity& identity) {
    if (pid <= 0) return false;
    std::string stat;
    int error = 0;
    if (!host::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", stat, error)) return false;  // no such process
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so the
    // fields are counted from the last ')'. The start time is field 22.
    size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return false;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string state;
    fields >> state;
    if (state.empty() || state == "Z" || state == "X") return false;
    std::string skipped;
    // The state just read is field 3, so the 18 words of fields 4 to 21 are passed over before the
    // start time.
    for (int field = 4; field < 22; ++field) fields >> skipped;
    uint64_t startTime = 0;
    if (!(fields >> startTime)) return false;
    identity.pid = pid;
    identity.startTime = startTime;
    return true;
}

ProcessIdentity CurrentProcessIdentity() {
    ProcessIdentity self;
    // If this fails, the identity keeps pid 0, which IsAlive rejects.
    IdentifyProcess(getpid(), self);
    return self;
}

bool IsAlive(const ProcessIdentity& process) {
    ProcessIdentity now;
    return IdentifyProcess(process.pid, now) && now.startTime == process.startTime;
}

const ProcessIdentity& CachedProcessIdentity() {
    static thread_local ProcessIdentity self;
    // After a fork getpid differs from the cached pid, which forces a new read. Being
    // thread_local, the cache needs no lock.
    if (self.pid != getpid()) self = CurrentProcessIdentity();
    return self;
}

bool IsCurrentProcess(const ProcessIdentity& process) {
    const ProcessIdentity& self = CachedProcessIdentity();
    return process.pid == self.pid && process.startTime == self.startTime;
}

}  // namespace w95::session
