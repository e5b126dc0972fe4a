// A library for tests, preloaded (LD_PRELOAD) into the programs a test runs, that ends a
// program with SIGKILL at a chosen file operation, before that operation happens: what a
// power cut or a killed process leaves behind at exactly that point. Or, instead, that
// operation fails once with an error, as on a full or failing disk, and the program goes
// on. testing/cut_point.h sets it up; the environment says where to cut:
//
//   W95_CUT_OP       rename, write, unlink or fsync: the operations counted
//   W95_CUT_AT       the count at which the program is killed; 0 or unset counts only
//   W95_CUT_PATH     only operations on a path holding this text (any case) count; texts
//                    separated by "|" are alternatives
//   W95_CUT_PROGRAM  only a program whose file name holds this text (any case) counts
//   W95_CUT_LOG      a host file that gets a line "OP PATH" for each counted operation
//   W95_CUT_FAIL     ENOSPC or EIO: the operation fails with that error instead of a kill
//
// A rename counts when either name matches; a write by the path its descriptor names.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Lowered(const char* text) {
    std::string lowered = text ? text : "";
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool Holds(const char* text, const std::string& parts) {
    if (parts.empty()) return true;
    if (!text) return false;
    const std::string lowered = Lowered(text);
    for (size_t from = 0;;) {
        size_t bar = parts.find('|', from);
        std::string part = parts.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (!part.empty() && lowered.find(part) != std::string::npos) return true;
        if (bar == std::string::npos) return false;
        from = bar + 1;
    }
}

struct Settings {
    std::string op;
    long at = 0;
    std::string path;
    std::string log;
    int failWith = 0;  // 0: kill
    bool active = false;

    Settings() {
        const char* op = std::getenv("W95_CUT_OP");
        if (!op || !*op) return;
        this->op = op;
        const char* at = std::getenv("W95_CUT_AT");
        this->at = at ? std::strtol(at, nullptr, 10) : 0;
        path = Lowered(std::getenv("W95_CUT_PATH"));
        const char* log = std::getenv("W95_CUT_LOG");
        this->log = log ? log : "";
        const std::string fail = Lowered(std::getenv("W95_CUT_FAIL"));
        failWith = fail == "enospc" ? ENOSPC : fail == "eio" ? EIO : 0;
        char exe[4096];
        ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
        exe[length > 0 ? length : 0] = '\0';
        const char* name = std::strrchr(exe, '/');
        active = Holds(name ? name + 1 : exe, Lowered(std::getenv("W95_CUT_PROGRAM")));
    }
};

const Settings& TheSettings() {
    static const Settings settings;
    return settings;
}

std::atomic<long> g_counted{0};
thread_local bool t_inside = false;

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Append(const std::string& log, const char* op, const char* path) {
    static auto realWrite = Next<ssize_t (*)(int, const void*, size_t)>("write");
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string line = std::string(op) + " " + (path ? path : "") + "\n";
    realWrite(fd, line.data(), line.size());
    close(fd);
}

// Counts the operation when it matches, and kills the program at the chosen count.
// Answers false when the operation is to fail instead, with errno set.
bool Reach(const char* op, const char* path, const char* otherPath = nullptr) {
    if (t_inside) return true;
    const Settings& settings = TheSettings();
    if (!settings.active || settings.op != op) return true;
    if (!Holds(path, settings.path) && !(otherPath && Holds(otherPath, settings.path))) return true;
    t_inside = true;
    long count = ++g_counted;
    if (!settings.log.empty()) Append(settings.log, op, otherPath ? otherPath : path);
    t_inside = false;
    if (count != settings.at) return true;
    if (!settings.failWith) kill(getpid(), SIGKILL);
    errno = settings.failWith;
    return false;
}

bool ReachByDescriptor(const char* op, int fd) {
    if (t_inside || !TheSettings().active || TheSettings().op != op) return true;
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, path, sizeof path - 1);
    path[length > 0 ? length : 0] = '\0';
    return Reach(op, path);
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    if (!Reach("rename", from, to)) return -1;
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (!Reach("rename", from, to)) return -1;
    static auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (!Reach("rename", from, to)) return -1;
    static auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (!ReachByDescriptor("write", fd)) return -1;
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    if (!ReachByDescriptor("write", fd)) return -1;
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    if (!ReachByDescriptor("write", fd)) return -1;
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return real(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* vectors, int count) {
    if (!ReachByDescriptor("write", fd)) return -1;
    static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return real(fd, vectors, count);
}

int unlink(const char* path) {
    if (!Reach("unlink", path)) return -1;
    static auto real = Next<int (*)(const char*)>("unlink");
    return real(path);
}

int unlinkat(int dir, const char* path, int flags) {
    if (!Reach("unlink", path)) return -1;
    static auto real = Next<int (*)(int, const char*, int)>("unlinkat");
    return real(dir, path, flags);
}

int fsync(int fd) {
    if (!ReachByDescriptor("fsync", fd)) return -1;
    static auto real = Next<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    if (!ReachByDescriptor("fsync", fd)) return -1;
    static auto real = Next<int (*)(int)>("fdatasync");
    return real(fd);
}

}  // extern "C"
