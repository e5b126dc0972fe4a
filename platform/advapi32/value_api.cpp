// Setting, reading, deleting and enumerating values. A null or empty value name is the
// key's default value. Data are stored exactly as given, with no terminator added.
#include <cstring>
#include <optional>

#include <win32/errors.h>
#include <win32/registry.h>
#include "advapi32/key_access.h"
#include "advapi32/registry_state.h"

namespace w95 {
namespace {

// Hands out data the way the query functions do: a null buffer asks for the size; a
// buffer too small gives ERROR_MORE_DATA with the size needed.
LONG CopyData(const std::vector<BYTE>& data, LPBYTE lpData, LPDWORD lpcbData) {
    if (!lpcbData) return ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(data.size());
    bool fits = *lpcbData >= needed;
    *lpcbData = needed;
    if (!lpData) return ERROR_SUCCESS;
    if (!fits) return ERROR_MORE_DATA;
    if (!data.empty()) std::memcpy(lpData, data.data(), data.size());
    return ERROR_SUCCESS;
}

std::optional<RegistryData> DataOf(const HiveValue* value) {
    if (!value) return std::nullopt;
    return RegistryData{value->Type(), value->Data()};
}

struct ValueCall {
    LONG result = ERROR_SUCCESS;
    std::optional<RegistryData> oldData;
};

void ReportValueCall(RegistryCall call, HKEY hKey, LPCSTR subKey, LPCSTR valueName, const ValueCall& done,
                     std::optional<RegistryData> newData) {
    RegistryEvent event;
    event.call = call;
    event.hKey = RegistryHandleValue(hKey);
    event.subKey = subKey ? subKey : "";
    event.valueName = valueName ? valueName : "";
    event.oldData = done.oldData;
    event.newData = std::move(newData);
    event.lResult = done.result;
    ReportRegistryEvent(event);
}

// Sets value `name` of the key `subKey` below `hKey`, making the key when it is missing.
ValueCall SetValue(HKEY hKey, LPCSTR subKey, const std::string& name, DWORD type, std::vector<BYTE> data) {
    ValueCall call;
    auto lock = LockRegistry();
    KeyLocation location;
    std::vector<std::string> names;
    call.result = LocateSubKey(hKey, subKey, location, names);
    if (call.result != ERROR_SUCCESS) return call;
    KeyAccess access(location, KeyAccess::Mode::Write);
    call.result = access.Status();
    if (call.result != ERROR_SUCCESS) return call;

    HiveKey* key = access.Key().Find(names);
    if (key && RegistryEventsWanted()) call.oldData = DataOf(key->Values().Find(name));
    if (!key && !names.empty()) {
        HiveChange create;
        create.kind = HiveChange::Kind::CreateKey;
        create.path = names;
        call.result = access.Commit(create);
        if (call.result != ERROR_SUCCESS) return call;
    }
    HiveChange change;
    change.kind = HiveChange::Kind::SetValue;
    change.path = names;
    change.valueName = name;
    change.type = type;
    change.data = std::move(data);
    call.result = access.Commit(std::move(change));
    return call;
}

ValueCall DeleteValue(HKEY hKey, const std::string& name) {
    ValueCall call;
    auto lock = LockRegistry();
    KeyAccess access(hKey, KeyAccess::Mode::Write);
    call.result = access.Status();
    if (call.result != ERROR_SUCCESS) return call;
    const HiveValue* value = access.Key().Values().Find(name);
    if (!value) {
        call.result = ERROR_FILE_NOT_FOUND;
        return call;
    }
    if (RegistryEventsWanted()) call.oldData = DataOf(value);
    HiveChange change;
    change.kind = HiveChange::Kind::DeleteValue;
    change.valueName = name;
    call.result = access.Commit(std::move(change));
    return call;
}

// Finds value `name` of the key `subKey` below `hKey` and hands out its type and data.
// `defaultIfMissing` stands in for a missing value.
LONG QueryValue(HKEY hKey, LPCSTR subKey, const std::string& name, const HiveValue* defaultIfMissing, LPDWORD lpType,
                LPBYTE lpData, LPDWORD lpcbData) {
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    auto lock = LockRegistry();
    KeyLocation location;
    std::vector<std::string> names;
    LONG result = LocateSubKey(hKey, subKey, location, names);
    if (result != ERROR_SUCCESS) return result;
    KeyAccess access(location, KeyAccess::Mode::Read);
    if (access.Status() != ERROR_SUCCESS) return access.Status();
    const HiveKey* key = access.Key().Find(names);
    if (!key) return ERROR_FILE_NOT_FOUND;
    const HiveValue* value = key->Values().Find(name);
    if (!value) value = defaultIfMissing;
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = value->Type();
    return CopyData(value->Data(), lpData, lpcbData);
}

bool IsValidValueName(const std::string& name) {
    return name.size() <= kMaxRegistryNameLength;
}

}  // namespace
}  // namespace w95

using namespace w95;

extern "C" LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                                      DWORD cbData) {
    bool report = RegistryEventsWanted();
    std::string name = lpValueName ? lpValueName : "";
    std::vector<BYTE> data;
    if (lpData) data.assign(lpData, lpData + cbData);
    ValueCall call;
    if ((!lpData && cbData > 0) || !IsValidValueName(name))
        call.result = ERROR_INVALID_PARAMETER;
    else
        call = SetValue(hKey, nullptr, name, dwType, report ? data : std::move(data));
    if (report) ReportValueCall(RegistryCall::SetValueEx, hKey, nullptr, lpValueName, call, RegistryData{dwType, data});
    return call.result;
}

// The old one-string call: sets the default value of a sub-key, as text, making the
// sub-key when needed. The length argument is not used; the text's own length is.
extern "C" LONG WINAPI RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD) {
    bool report = RegistryEventsWanted();
    std::vector<BYTE> data;
    if (lpData) data.assign(lpData, lpData + std::strlen(lpData) + 1);
    ValueCall call;
    if (dwType != REG_SZ || !lpData)
        call.result = ERROR_INVALID_PARAMETER;
    else
        call = SetValue(hKey, lpSubKey, "", REG_SZ, report ? data : std::move(data));
    if (report) ReportValueCall(RegistryCall::SetValue, hKey, lpSubKey, nullptr, call, RegistryData{dwType, data});
    return call.result;
}

extern "C" LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                                        LPDWORD lpcbData) {
    return QueryValue(hKey, nullptr, lpValueName ? lpValueName : "", nullptr, lpType, lpData, lpcbData);
}

// The old one-string call: the default value of a sub-key. A key without one reads as
// an empty text, as every key had a text value in the registry this call comes from.
extern "C" LONG WINAPI RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData) {
    static const HiveValue kEmptyText("", REG_SZ, {0});
    if (lpcbData && *lpcbData < 0) return ERROR_INVALID_PARAMETER;
    DWORD size = lpcbData ? static_cast<DWORD>(*lpcbData) : 0;
    LONG result = QueryValue(hKey, lpSubKey, "", &kEmptyText, nullptr, reinterpret_cast<LPBYTE>(lpData),
                             lpcbData ? &size : nullptr);
    if (lpcbData && (result == ERROR_SUCCESS || result == ERROR_MORE_DATA)) *lpcbData = static_cast<LONG>(size);
    return result;
}

extern "C" LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    ValueCall call = DeleteValue(hKey, lpValueName ? lpValueName : "");
    if (RegistryEventsWanted()) ReportValueCall(RegistryCall::DeleteValue, hKey, nullptr, lpValueName, call, {});
    return call.result;
}

extern "C" LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    auto lock = LockRegistry();
    KeyAccess access(hKey, KeyAccess::Mode::Read);
    if (access.Status() != ERROR_SUCCESS) return access.Status();
    const auto& values = access.Key().Values();
    if (dwIndex >= values.Size()) return ERROR_NO_MORE_ITEMS;
    const HiveValue& value = values.At(dwIndex);
    if (*lpcchValueName <= value.Name().size()) return ERROR_MORE_DATA;
    std::memcpy(lpValueName, value.Name().c_str(), value.Name().size() + 1);
    *lpcchValueName = static_cast<DWORD>(value.Name().size());
    if (lpType) *lpType = value.Type();
    return CopyData(value.Data(), lpData, lpcbData);
}
