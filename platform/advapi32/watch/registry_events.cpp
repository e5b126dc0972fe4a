#include "advapi32/watch/registry_events.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "advapi32/registry_state.h"
#include "advapi32/watch/registry_watch_reporter.h"

namespace w95 {
namespace {

std::mutex g_sinkMutex;
std::shared_ptr<const RegistryEventSink> g_sink;
std::atomic<bool> g_hasSink{false};
thread_local bool t_insideSink = false;

}  // namespace

void SetRegistryEventSink(RegistryEventSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = sink ? std::make_shared<const RegistryEventSink>(std::move(sink)) : nullptr;
    g_hasSink = g_sink != nullptr;
}

bool RegistryEventsWanted() {
    return !t_insideSink && (g_hasSink || RegistryWatchWanted());
}

// Each event goes to the process's sink, if any, and to the machine's registry watch.
void ReportRegistryEvent(const RegistryEvent& event) {
    if (t_insideSink) return;
    std::shared_ptr<const RegistryEventSink> sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        sink = g_sink;
    }
    t_insideSink = true;
    if (sink) (*sink)(event);
    ReportToRegistryWatch(event);
    t_insideSink = false;
}

DWORD RegistryHandleValue(HKEY hKey) {
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(hKey));
}

HKEY RegistryHandleFromValue(DWORD value) {
    // The predefined roots are negative 32-bit numbers, widened with their sign.
    return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(value)));
}

}  // namespace w95
