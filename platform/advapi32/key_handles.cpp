// The table of this process's open key handles.
#include <unordered_map>

#include <win32/errors.h>
#include <win32/registry.h>
#include "advapi32/machine_registry.h"
#include "advapi32/registry_state.h"

namespace w95 {
namespace {

std::unordered_map<DWORD, KeyLocation>& OpenKeys() {
    static std::unordered_map<DWORD, KeyLocation> keys;
    return keys;
}

// The 32-bit number of a handle. A program that kept a handle as a 32-bit number may
// widen it back with or without its sign; both forms name the same key.
bool NumberOf(HKEY hKey, DWORD& value) {
    ULONG_PTR bits = reinterpret_cast<ULONG_PTR>(hKey);
    value = static_cast<DWORD>(bits);
    return hKey == RegistryHandleFromValue(value) || bits == value;
}

}  // namespace

std::unique_lock<std::recursive_mutex> LockRegistry() {
    static std::recursive_mutex mutex;
    return std::unique_lock<std::recursive_mutex>(mutex);
}

bool IsPredefinedKey(HKEY hKey) {
    DWORD value;
    return NumberOf(hKey, value) && value >= RegistryHandleValue(HKEY_CLASSES_ROOT) &&
           value <= RegistryHandleValue(HKEY_DYN_DATA);
}

LONG LocateKey(HKEY hKey, KeyLocation& location) {
    DWORD value;
    if (!NumberOf(hKey, value)) return ERROR_INVALID_HANDLE;
    if (IsPredefinedKey(hKey)) {
        MachineRegistry* registry = MachineRegistry::Current();
        if (!registry) return ERROR_REGISTRY_IO_FAILED;
        return registry->LocateRoot(RegistryHandleFromValue(value), location) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }
    auto found = OpenKeys().find(value);
    if (found == OpenKeys().end()) return ERROR_INVALID_HANDLE;
    location = found->second;
    return ERROR_SUCCESS;
}

HKEY OpenKeyHandle(const KeyLocation& location) {
    DWORD value;
    // Numbers are never given twice, but a machine folder made anew restarts its counter.
    do {
        value = location.registry->NextHandleValue();
    } while (value != 0 && OpenKeys().count(value) != 0);
    if (value == 0) return nullptr;
    KeyLocation& opened = OpenKeys()[value];
    opened = location;
    opened.isRoot = false;
    return RegistryHandleFromValue(value);
}

bool CloseKeyHandle(HKEY hKey) {
    DWORD value;
    return NumberOf(hKey, value) && OpenKeys().erase(value) == 1;
}

}  // namespace w95
