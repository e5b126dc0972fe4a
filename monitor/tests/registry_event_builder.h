// Registry event records as the driver lays them out, built field by field for tests:
// the fields first, then each text or data block appended behind them, its offset
// written into its field.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include <win32/types.h>

#include "registry_event_record.h"

namespace monitor_test {

class EventBuilder {
public:
    explicit EventBuilder(DWORD dwCode) : m_bytes(36, 0) { Field(REG_EVENT_CODE, dwCode); }

    EventBuilder& Field(DWORD dwPosition, DWORD dwValue) {
        std::memcpy(m_bytes.data() + dwPosition, &dwValue, sizeof dwValue);
        return *this;
    }
    // A null text stays absent.
    EventBuilder& Text(DWORD dwPosition, const char* text) {
        return text ? Block(dwPosition, std::string(text) + '\0') : *this;
    }
    EventBuilder& Block(DWORD dwPosition, const std::string& bytes) {
        Field(dwPosition, static_cast<DWORD>(m_bytes.size()));
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<BYTE>& Bytes() const { return m_bytes; }
    CRegistryEventRecord Record() const {
        return CRegistryEventRecord(m_bytes.data(), static_cast<DWORD>(m_bytes.size()));
    }

private:
    std::vector<BYTE> m_bytes;
};

inline constexpr DWORD kLocalMachine = 0x80000002;
inline constexpr DWORD kCurrentUser = 0x80000001;

// Old or new value data: its registry type and its bytes.
struct Data {
    DWORD dwType;
    std::string bytes;
};
Data Text(const std::string& text);  // type 1, with its terminator
Data Dword(DWORD dwValue);
Data Binary(const std::string& bytes);

// The records of the registry calls, as the driver makes them. A null name or data is
// left absent (offset 0).
EventBuilder OpenKey(DWORD hParent, const char* subKey, DWORD hNewKey);
EventBuilder CreateKey(DWORD hParent, const char* subKey, DWORD hNewKey);
EventBuilder DeleteKey(DWORD hParent, const char* subKey);
EventBuilder CloseKey(DWORD hKey);
EventBuilder SetValueEx(DWORD hKey, const char* valueName, const Data* oldData, const Data& newData);
EventBuilder DeleteValue(DWORD hKey, const char* valueName, const Data& oldData);
// The old one-string call: a text as the default value of the key or of its subkey.
EventBuilder SetValue(DWORD hKey, const char* subKey, const char* oldText, const char* newText);
EventBuilder DynDataKey(DWORD hKey, const char* subKey);

}  // namespace monitor_test
