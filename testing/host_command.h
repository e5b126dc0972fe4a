// Runs the host command w95 of the build tree as a user would, for cross-process tests.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace w95 {

struct HostCommandResult {
    int exitCode = -1;  // -1 when it did not end in time, or died of a signal
    std::string out;
    std::string err;
};

// Runs `w95 ARGS...` and waits for it, at most `timeout` (then it is killed); with
// `inDir` it runs in that host folder.
HostCommandResult RunW95(const std::vector<std::string>& args, std::chrono::seconds timeout = std::chrono::seconds(60),
                         const std::string& inDir = "");

// Starts `w95 ARGS...` in the background; the caller waits for the returned process.
pid_t StartW95(const std::vector<std::string>& args);

}  // namespace w95
