/*
 * Starts the w95 binary from the build tree's bin folder with fork and execv, either waited for or
 * left in the background. RunW95 gives the child two pipes, collects both through Drain and then
 * reaps it; reading and reaping share one deadline, so the timeout covers the whole run. StartW95
 * leaves the child on the caller's own output streams and returns without reaping it.
 */
#include "testing/host_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/test_machine.h"
#include "testing/wait_for.h"

namespace w95 {
namespace {

// The pointers borrow the strings' own buffers, so program and args must stay alive and unchanged
// until execv; the closing null ends the list.
std::vector<char*> Arguments(const std::string& program, std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// Reads both pipes of a child until they close or the time is up.
void Drain(int outFd, int errFd, std::string& out, std::string& err, std::chrono::steady_clock::time_point deadline) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        // Waiting at most 100 ms at a time lets the loop check the deadline even while the child
        // stays silent.
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else {
                // poll ignores a negative descriptor, so a finished pipe drops out while the other
                // is still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

HostCommandResult RunW95(const std::vector<std::string>& args, std::chrono::seconds timeout, const std::string& inDir) {
    std::string program = TestMachine::BuildDir() + "/bin/w95";
    std::vector<std::string> copies = args;
    std::vector<char*> argv = Arguments(program, copies);
    HostCommandResult result;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (!inDir.empty() && chdir(inDir.c_str()) != 0) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held these write ends, the pipes would never report end of file and Drain
    // would run until the deadline.
    close(out[1]);
    close(err[1]);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    Drain(out[0], err[0], result.out, result.err, deadline);
    close(out[0]);
    close(err[0]);
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) != 0; }, deadline)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        result.err += "[killed: the command took too long]";
        return result;
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

pid_t StartW95(const std::vector<std::string>& args) {
    std::string program = TestMachine::BuildDir() + "/bin/w95";
    std::vector<std::string> copies = args;
    std::vector<char*> argv = Arguments(program, copies);
    pid_t pid = fork();
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

}  // namespace w95
