/*
 * Builds the registry event records that tests feed to the monitor's event code. KeyEvent starts a
 * record with its code, key handle and name, and the public functions add what their call needs on
 * top. Blocks land behind the fixed fields in the order of the calls, each offset being the
 * record's size at that moment.
 */
#include "registry_event_builder.h"

namespace monitor_test {

Data Text(const std::string& text) {
    // The terminator is part of the bytes, so it counts in the length fields: Text("1") has length
    // 2.
    return Data{1, text + '\0'};
}

Data Dword(DWORD dwValue) {
    // The bytes are copied as they lie in memory, so on a little-endian machine 1 becomes 01 00 00
    // 00.
    return Data{4, std::string(reinterpret_cast<const char*>(&dwValue), sizeof dwValue)};
}

Data Binary(const std::string& bytes) {
    return Data{3, bytes};
}

static EventBuilder KeyEvent(DWORD dwCode, DWORD hKey, const char* name) {
    EventBuilder builder(dwCode);
    builder.Field(REG_EVENT_KEY, hKey).Text(REG_EVENT_NAME, name);
    return builder;
}

EventBuilder OpenKey(DWORD hParent, const char* subKey, DWORD hNewKey) {
    EventBuilder builder = KeyEvent(REG_EVENT_OPEN, hParent, subKey);
    builder.Field(REG_EVENT_NEW_KEY, hNewKey);
    return builder;
}

EventBuilder CreateKey(DWORD hParent, const char* subKey, DWORD hNewKey) {
    EventBuilder builder = KeyEvent(REG_EVENT_CREATE, hParent, subKey);
    builder.Field(REG_EVENT_NEW_KEY, hNewKey);
    return builder;
}

EventBuilder DeleteKey(DWORD hParent, const char* subKey) {
    return KeyEvent(REG_EVENT_DELETE, hParent, subKey);
}

EventBuilder CloseKey(DWORD hKey) {
    return KeyEvent(REG_EVENT_CLOSE, hKey, nullptr);
}

// For a name "A", no old data and Text("1"), the name lies at offset 36, the new data at 38 with
// length 2, and the record ends at 40.
EventBuilder SetValueEx(DWORD hKey, const char* valueName, const Data* oldData, const Data& newData) {
    EventBuilder builder = KeyEvent(REG_EVENT_SETVALEX, hKey, valueName);
    // Without old data all three old fields stay 0. An old value of no bytes differs from that, as
    // its offset is still set.
    if (oldData) {
        builder.Field(REG_EVENT_OLD_TYPE, oldData->dwType)
            .Field(REG_EVENT_OLD_LENGTH, static_cast<DWORD>(oldData->bytes.size()))
            .Block(REG_EVENT_OLD_DATA, oldData->bytes);
    }
    builder.Field(REG_EVENT_NEW_TYPE, newData.dwType)
        .Field(REG_EVENT_NEW_LENGTH, static_cast<DWORD>(newData.bytes.size()))
        .Block(REG_EVENT_NEW_DATA, newData.bytes);
    return builder;
}

EventBuilder DeleteValue(DWORD hKey, const char* valueName, const Data& oldData) {
    EventBuilder builder = KeyEvent(REG_EVENT_DELETEVALUE, hKey, valueName);
    builder.Field(REG_EVENT_OLD_TYPE, oldData.dwType)
        .Field(REG_EVENT_OLD_LENGTH, static_cast<DWORD>(oldData.bytes.size()))
        .Block(REG_EVENT_OLD_DATA, oldData.bytes);
    return builder;
}

// Carries no types or lengths: each text ends at its own terminator.
EventBuilder SetValue(DWORD hKey, const char* subKey, const char* oldText, const char* newText) {
    EventBuilder builder = KeyEvent(REG_EVENT_SETVAL, hKey, subKey);
    builder.Text(REG_EVENT_OLD_TEXT, oldText).Text(REG_EVENT_NEW_TEXT, newText);
    return builder;
}

EventBuilder DynDataKey(DWORD hKey, const char* subKey) {
    return KeyEvent(REG_EVENT_DYNDATA_KEY, hKey, subKey);
}

}  // namespace monitor_test
