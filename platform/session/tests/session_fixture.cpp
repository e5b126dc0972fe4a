/*
 * Gives session tests a machine with two test programs copied in, and helpers to run the w95
 * command, wait for results and look at what a session left behind. SetUp and TearDown wrap the
 * base fixture: programs are copied after its setup, and leftover session processes are ended
 * before its teardown. W95 runs the command as a child process, while Drain collects both output
 * streams under one shared deadline. The waiting helpers poll instead of blocking, so a session
 * that never reaches the expected state costs a test only its timeout.
 */
#include "platform/session/tests/session_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <win32/win32.h>
#include "kernel/machine.h"
#include "session/session_state.h"

namespace fs = std::filesystem;

namespace w95::session {
namespace {

// One deadline is made from this for both reading the output and waiting for the exit, so a
// command gets 60 seconds in total.
constexpr auto kCommandTimeout = std::chrono::seconds(60);

// An existing folder is no error here, so the second program can follow the first into the same
// one.
void CopyInto(const fs::path& source, const std::string& hostFolder) {
    fs::create_directories(hostFolder);
    fs::copy_file(source, fs::path(hostFolder) / source.filename(), fs::copy_options::overwrite_existing);
}

// Reads both pipes of a child until they close or the time is up.
void Drain(int outFd, int errFd, std::string& out, std::string& err, std::chrono::steady_clock::time_point deadline) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        // The 100 ms limit brings a silent child back to the deadline check. An interrupted poll
        // is simply tried again.
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // A hang-up is handled like data: bytes may still be in the pipe after the writer has
            // gone, and only a read without data marks its end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else {
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
                // The real descriptor is closed by W95.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

void SessionMachine::SetUp() {
    TestMachine::SetUp();
    fs::create_directories(HostPath("C:\\Program Files") + "/Test");
    for (const char* program : {"LINEPROG.EXE", "ENDSESS.EXE"})
        CopyInto(BuildDir() + "/testing/programs/" + program, HostPath(kTestDir));
}

void SessionMachine::TearDown() {
    auto machine = Machine::Open(Root(), nullptr);
    if (machine && RunningLeader(*machine)) {
        W95({"shutdown", Root(), "--force"});
        // Asked again, since the shutdown command may already have ended the leader.
        if (auto leader = RunningLeader(*machine)) kill(leader->process.pid, SIGKILL);
    }
    // Runs even when no leader was found, so that processes which outlived it are ended too.
    if (machine)
        for (const auto& process : SessionProcesses(*machine)) kill(process.process.pid, SIGKILL);
    TestMachine::TearDown();
}

SessionMachine::CommandResult SessionMachine::W95(const std::vector<std::string>& args) {
    std::string program = BuildDir() + "/bin/w95";
    std::vector<char*> argv{program.data()};
    // argv points into these strings, so they must neither change nor go away before execv.
    std::vector<std::string> copies = args;
    for (auto& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    CommandResult result;
    // The close-on-exec flag rids the new program of the original pipe ends. dup2 does not pass
    // the flag on, so its standard output and error stay open.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit keeps the child from flushing stdio buffers and
        // running exit handlers inherited from the test process.
        _exit(127);
    }
    // While the parent holds a write end, read never reports the end of the pipe, and Drain would
    // last until the deadline.
    close(out[1]);
    close(err[1]);
    auto deadline = std::chrono::steady_clock::now() + kCommandTimeout;
    Drain(out[0], err[0], result.out, result.err, deadline);
    close(out[0]);
    close(err[0]);
    int status = 0;
    // Output may end before the process does, so the exit is polled against the same deadline.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.err += "[killed: the command took too long]";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child that exits with 3 gives 3; one ended by a signal gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool SessionMachine::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Tested before the clock, so the condition is tried at least once even with a timeout of
        // 0, and once more after the last sleep.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> SessionMachine::Lines(const std::string& windowsPath) const {
    std::vector<std::string> lines;
    std::istringstream text(ReadHostFile(windowsPath));
    // Only '\n' splits lines: a carriage return would stay in its line, and a last line without a
    // newline still counts.
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

bool SessionMachine::WaitForLines(const std::string& windowsPath, size_t count, int timeoutMs) const {
    return WaitFor([&] { return Lines(windowsPath).size() >= count; }, timeoutMs);
}

void SessionMachine::SetStartValue(const char* key, const char* name, const std::string& commandLine) {
    HKEY handle = nullptr;
    std::string path = std::string("Software\\Microsoft\\Windows\\CurrentVersion\\") + key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                              nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value includes its terminating NUL, hence the + 1.
    ASSERT_EQ(RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(commandLine.c_str()),
                             static_cast<DWORD>(commandLine.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

bool SessionMachine::HasStartValue(const char* key, const char* name) {
    HKEY handle = nullptr;
    std::string path = std::string("Software\\Microsoft\\Windows\\CurrentVersion\\") + key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    // With no buffers passed, the query only tells whether the value exists.
    bool found = RegQueryValueExA(handle, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return found;
}

bool SessionMachine::SessionRuns() const {
    auto machine = Machine::Open(Root(), nullptr);
    return machine && RunningLeader(*machine).has_value();
}

std::string SessionMachine::Journal() const {
    std::ifstream in(Root() + "/session/session.log");
    std::stringstream text;
    // Without a log file nothing is inserted, and the result is the heading alone.
    text << in.rdbuf();
    return "session journal:\n" + text.str();
}

}  // namespace w95::session
