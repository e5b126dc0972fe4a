// Opening, creating, closing and deleting keys.
#include <win32/errors.h>
#include <win32/registry.h>
#include "advapi32/key_access.h"
#include "advapi32/registry_state.h"

namespace w95 {
namespace {

void ReportKeyCall(RegistryCall call, HKEY hKey, LPCSTR subKey, HKEY newKey, LONG result) {
    if (!RegistryEventsWanted()) return;
    RegistryEvent event;
    event.call = call;
    event.hKey = RegistryHandleValue(hKey);
    event.hNewKey = RegistryHandleValue(newKey);
    event.subKey = subKey ? subKey : "";
    event.lResult = result;
    ReportRegistryEvent(event);
}

// Opens, or with `create` makes, the key `subKey` below `hKey`. A predefined root
// asked for without a sub-key is handed back itself, as Windows does; any other key
// gets a new handle.
LONG OpenKey(HKEY hKey, LPCSTR subKey, bool create, PHKEY phkResult, LPDWORD disposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    auto lock = LockRegistry();
    KeyLocation base;
    std::vector<std::string> names;
    LONG result = LocateSubKey(hKey, subKey, base, names);
    if (result != ERROR_SUCCESS) return result;
    if (names.empty() && base.isRoot) {
        *phkResult = hKey;
        if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    }

    KeyAccess access(base, create ? KeyAccess::Mode::Write : KeyAccess::Mode::Read);
    if (access.Status() != ERROR_SUCCESS) return access.Status();
    bool existed = access.Key().Find(names) != nullptr;
    if (!existed && !create) return ERROR_FILE_NOT_FOUND;
    if (!existed) {
        HiveChange change;
        change.kind = HiveChange::Kind::CreateKey;
        change.path = names;
        result = access.Commit(change);
        if (result != ERROR_SUCCESS) return result;
    }

    KeyLocation opened = base;
    opened.path.insert(opened.path.end(), names.begin(), names.end());
    HKEY handle = OpenKeyHandle(opened);
    if (!handle) return ERROR_REGISTRY_IO_FAILED;
    *phkResult = handle;
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

LONG DeleteKey(HKEY hKey, LPCSTR subKey) {
    auto lock = LockRegistry();
    KeyLocation base;
    std::vector<std::string> names;
    LONG result = LocateSubKey(hKey, subKey, base, names);
    if (result != ERROR_SUCCESS) return result;
    // A key cannot delete itself through its own handle.
    if (names.empty()) return ERROR_INVALID_PARAMETER;
    KeyAccess access(base, KeyAccess::Mode::Write);
    if (access.Status() != ERROR_SUCCESS) return access.Status();
    if (!access.Key().Find(names)) return ERROR_FILE_NOT_FOUND;
    // As in Windows 95, the key goes with everything below it.
    HiveChange change;
    change.kind = HiveChange::Kind::DeleteKey;
    change.path = names;
    return access.Commit(change);
}

}  // namespace
}  // namespace w95

using namespace w95;

extern "C" LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    LONG result = OpenKey(hKey, lpSubKey, false, phkResult, nullptr);
    ReportKeyCall(RegistryCall::OpenKey, hKey, lpSubKey, phkResult ? *phkResult : nullptr, result);
    return result;
}

extern "C" LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return RegOpenKeyExA(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

extern "C" LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                                       PHKEY phkResult, LPDWORD lpdwDisposition) {
    LONG result = OpenKey(hKey, lpSubKey, true, phkResult, lpdwDisposition);
    ReportKeyCall(RegistryCall::CreateKey, hKey, lpSubKey, phkResult ? *phkResult : nullptr, result);
    return result;
}

extern "C" LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return RegCreateKeyExA(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult,
                           nullptr);
}

extern "C" LONG WINAPI RegCloseKey(HKEY hKey) {
    // The predefined roots stay open whatever a program does with them.
    if (IsPredefinedKey(hKey)) return ERROR_SUCCESS;
    LONG result;
    {
        auto lock = LockRegistry();
        result = CloseKeyHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }
    ReportKeyCall(RegistryCall::CloseKey, hKey, nullptr, nullptr, result);
    return result;
}

extern "C" LONG WINAPI RegFlushKey(HKEY hKey) {
    // Every change is on disk when its call returns; there is nothing left to flush.
    auto lock = LockRegistry();
    KeyLocation location;
    return LocateKey(hKey, location);
}

extern "C" LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    LONG result = DeleteKey(hKey, lpSubKey);
    ReportKeyCall(RegistryCall::DeleteKey, hKey, lpSubKey, nullptr, result);
    return result;
}
