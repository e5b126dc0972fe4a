// Every process's part of the registry watch: the record of each registry call goes to
// the machine's channel (registry_watch_channel.h), or, when no listener takes it, into
// the replay keys for the next one. Internal to the personality; the event hook
// (registry_events.cpp) calls it.
#pragma once
#include <sys/types.h>

#include "advapi32/watch/registry_events.h"

namespace w95 {

// True when a registry call should gather its event for the watch: the current machine
// has a watch channel and this process is not the listener's. Cheap: it looks for the
// channel's file only until it has been seen.
bool RegistryWatchWanted();

// Sends the record of a call to the listener, waiting a moment for room in the channel but
// never for the listener itself. A record no listener takes is kept for replay
// (ReplayKeyForUnheardRecords). Runs inside the event hook, so the registry calls it makes
// are not reported.
void ReportToRegistryWatch(const RegistryEvent& event);

// The process of the listener reports nothing: its registry calls are the watch's own
// bookkeeping (the replay, the snapshot after stopping), not the changes it watches.
// 0 makes every process report again.
void SetRegistryWatchListenerProcess(pid_t process);

}  // namespace w95
