// What a child process cost, as the system accounted it when it ended: for benchmarks that
// hold a whole command against its yardstick command in the same run.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildCost {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakMiB = 0;  // the child's ru_maxrss
};

// Runs `args` (args[0] is the program's path) with its output thrown away; aborts when
// it cannot be started or does not end with status 0.
inline ChildCost RunChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status;
    rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    ChildCost cost;
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
    return cost;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The medians of `runs` runs of each command, the two taking turns, so that a drift of
// the machine's speed touches both alike.
inline std::pair<ChildCost, ChildCost> MedianCosts(const std::vector<std::string>& command,
                                                   const std::vector<std::string>& yardstick, int runs) {
    std::vector<double> cpu[2], wall[2], peak[2];
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            ChildCost cost = RunChild(which == 0 ? command : yardstick);
            cpu[which].push_back(cost.cpuSeconds);
            wall[which].push_back(cost.wallSeconds);
            peak[which].push_back(cost.peakMiB);
        }
    }
    auto median = [&](int which) { return ChildCost{Median(cpu[which]), Median(wall[which]), Median(peak[which])}; };
    return {median(0), median(1)};
}

}  // namespace bench
