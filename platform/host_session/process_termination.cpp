#include "host_session/process_termination.h"

#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

#include "kernel32/process/session_state.h"

namespace w95::session {
namespace {

constexpr auto kGracePeriod = std::chrono::milliseconds(1000);
constexpr auto kTermPeriod = std::chrono::milliseconds(2000);
constexpr auto kKillPeriod = std::chrono::milliseconds(2000);
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr int kRounds = 5;

std::vector<SessionProcess> StillRunning(const std::vector<SessionProcess>& processes) {
    std::vector<SessionProcess> running;
    for (const auto& process : processes)
        if (IsAlive(process.process)) running.push_back(process);
    return running;
}

// Waits until every process has ended or the period is over; the ones still running.
std::vector<SessionProcess> WaitForEnd(std::vector<SessionProcess> processes, std::chrono::milliseconds period) {
    auto deadline = std::chrono::steady_clock::now() + period;
    for (processes = StillRunning(processes); !processes.empty() && std::chrono::steady_clock::now() < deadline;
         processes = StillRunning(processes))
        std::this_thread::sleep_for(kPollInterval);
    return processes;
}

void Signal(const std::vector<SessionProcess>& processes, int signal, LeaderLog& log) {
    for (const auto& process : processes) {
        // Looked at once more just before, so that a reused pid is never hit.
        if (!IsAlive(process.process)) continue;
        log.Info(std::string(signal == SIGKILL ? "killing " : "ending ") + process.windowsPath + " (pid " +
                 std::to_string(process.process.pid) + ")");
        kill(process.process.pid, signal);
    }
}

}  // namespace

void EndSessionProcesses(const Machine& machine, LeaderLog& log) {
    // A program that is ending may still start another one; each round looks at the
    // session's records again.
    for (int round = 0; round < kRounds; ++round) {
        std::vector<SessionProcess> processes = SessionProcesses(machine);
        if (processes.empty()) return;
        auto running = WaitForEnd(processes, round == 0 ? kGracePeriod : std::chrono::milliseconds(0));
        if (running.empty()) continue;
        Signal(running, SIGTERM, log);
        running = WaitForEnd(running, kTermPeriod);
        if (running.empty()) continue;
        Signal(running, SIGKILL, log);
        for (const auto& process : WaitForEnd(running, kKillPeriod))
            log.Warning(process.windowsPath + " (pid " + std::to_string(process.process.pid) + ") does not end");
    }
}

}  // namespace w95::session
