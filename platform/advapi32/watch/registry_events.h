// Reports of registry calls. Internal to the personality: every event goes to the
// machine's registry watch (registry_watch_reporter.h), and to a sink a caller of this
// process may install.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <win32/types.h>

namespace w95 {

enum class RegistryCall {
    OpenKey,      // RegOpenKeyA, RegOpenKeyExA
    CreateKey,    // RegCreateKeyA, RegCreateKeyExA
    DeleteKey,    // RegDeleteKeyA
    CloseKey,     // RegCloseKey (not reported for the predefined roots, which never close)
    SetValue,     // RegSetValueA: the default value of a sub-key, as text
    SetValueEx,   // RegSetValueExA
    DeleteValue,  // RegDeleteValueA
};

struct RegistryData {
    DWORD dwType = 0;
    std::vector<BYTE> bytes;
};

// One call. Handles are given as the 32-bit numbers they are on Windows
// (HKEY_LOCAL_MACHINE is 0x80000002).
struct RegistryEvent {
    RegistryCall call = RegistryCall::OpenKey;
    DWORD hKey = 0;                       // the handle the call was made on
    DWORD hNewKey = 0;                    // OpenKey, CreateKey: the handle returned, 0 on failure
    std::string subKey;                   // OpenKey, CreateKey, DeleteKey, SetValue: as passed, "" for none
    std::string valueName;                // SetValueEx, DeleteValue: "" for the default value
    std::optional<RegistryData> oldData;  // SetValue, SetValueEx, DeleteValue: the value before, if any
    std::optional<RegistryData> newData;  // SetValue, SetValueEx: the data the call passed
    LONG lResult = 0;                     // what the call returned
};

using RegistryEventSink = std::function<void(const RegistryEvent&)>;

// Installs the sink that receives one event per call, after the call has done its work,
// on the calling thread; an empty sink removes it. Registry calls that the sink itself
// makes are not reported.
void SetRegistryEventSink(RegistryEventSink sink);

// The 32-bit number of a key handle and back.
DWORD RegistryHandleValue(HKEY hKey);
HKEY RegistryHandleFromValue(DWORD value);

}  // namespace w95
