// Waiting in a test for what another thread or process does: the condition is asked
// again every few milliseconds until it holds or the time is up.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace w95 {

// Long enough for a program started in a machine to get where the test waits for it.
constexpr int kDefaultWaitMs = 20000;

// True once `condition` held, false when it still did not at `deadline`.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// True once `condition` held, false when it still did not after `timeoutMs`.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kDefaultWaitMs) {
    return WaitUntil(condition, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
}

}  // namespace w95
