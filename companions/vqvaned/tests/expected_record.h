// Driver records as the layout table gives them, written out independently of the code
// that builds them: 32-bit little-endian fields, then the texts and data that the offset
// fields lead to, in the order of those fields, each followed by a zero byte.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <win32/types.h>

namespace vqvaned_test {

using Record = std::vector<BYTE>;

class ExpectedRecord {
public:
    ExpectedRecord(DWORD code, size_t fieldCount);
    ExpectedRecord& Field(size_t position, DWORD value);
    // Texts and data in the order of their offset fields.
    ExpectedRecord& Block(size_t position, const std::string& bytes);
    const Record& Bytes() const { return m_bytes; }

private:
    Record m_bytes;
};

struct Value {
    DWORD type;
    std::string bytes;  // as stored, a text with its terminator
};

// One record per code, named by the call that makes it. An empty name is absent.
Record KeyRecord(DWORD code, DWORD parent, const std::string& subKey, DWORD newKey);  // 10, 11, 12
Record CloseRecord(DWORD key);
Record SetValRecord(DWORD key, const std::string& subKey, const std::optional<std::string>& oldText,
                    const std::string& newText);
Record SetValExRecord(DWORD key, const std::string& name, const std::optional<Value>& old, const Value& now);
Record DeleteValueRecord(DWORD key, const std::string& name, const Value& old);
Record DynKeyRecord(DWORD key, const std::string& subKey);

// The records of ChangeKey (watch_machine.h): a key made below HKEY_LOCAL_MACHINE\SOFTWARE,
// its value "Value" set to the key's name, the key closed.
std::vector<Record> ChangeKeyRecords(const std::string& name, DWORD key);

}  // namespace vqvaned_test
