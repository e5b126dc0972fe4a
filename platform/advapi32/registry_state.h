// The state behind the registry API functions: where a handle leads, the table of open
// handles, and the reports to the event sink. Internal to ADVAPI32.
#pragma once
#include <mutex>
#include <string>
#include <vector>
#include <win32/types.h>
#include "advapi32/hive/hive.h"
#include "advapi32/watch/registry_events.h"

namespace w95 {

class MachineRegistry;

// Where a key lives: a hive and the names from the hive's root down to it.
struct KeyLocation {
    MachineRegistry* registry = nullptr;
    Hive* hive = nullptr;
    std::vector<std::string> path;
    bool isRoot = false;  // a predefined root: its key is made by the first write through it
};

// Serialises this process's registry state between its threads; every API function
// holds it while it works.
std::unique_lock<std::recursive_mutex> LockRegistry();

bool IsPredefinedKey(HKEY hKey);
// The key a handle names: a predefined root of the current machine or an open handle.
// ERROR_INVALID_HANDLE for anything else.
LONG LocateKey(HKEY hKey, KeyLocation& location);
// A new handle on a key, its number unique across the machine.
HKEY OpenKeyHandle(const KeyLocation& location);
bool CloseKeyHandle(HKEY hKey);

// True when a sink is installed and the calling thread is not inside it, so that a
// call knows whether to gather what its event needs.
bool RegistryEventsWanted();
void ReportRegistryEvent(const RegistryEvent& event);

}  // namespace w95
