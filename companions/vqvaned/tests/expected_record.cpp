/*
 * Builds, byte by byte, the records that the tests expect. A builder starts an ExpectedRecord with
 * its code and number of fields, writes numbers in place and appends texts and data as blocks
 * behind the fields. A block's offset is the size reached so far, so blocks have to be added in
 * the order of their offset fields. Fields that are not set stay zero, which is how an absent name
 * or old value looks.
 */
#include "expected_record.h"

namespace vqvaned_test {

constexpr DWORD kLocalMachine = 0x80000002;

ExpectedRecord::ExpectedRecord(DWORD code, size_t fieldCount) : m_bytes(fieldCount * 4) {
    Field(0, code);
}

ExpectedRecord& ExpectedRecord::Field(size_t position, DWORD value) {
    // Lowest byte first: 0x80000002 becomes 02 00 00 80. A position beyond the record makes at()
    // throw.
    for (size_t i = 0; i < 4; ++i) m_bytes.at(position + i) = static_cast<BYTE>(value >> (8 * i));
    return *this;
}

// In a record of five fields, a first block "Sub" gets offset 20 and fills 4 bytes, so the next
// starts at 24. The added zero is not part of the sizes in the size fields.
ExpectedRecord& ExpectedRecord::Block(size_t position, const std::string& bytes) {
    Field(position, static_cast<DWORD>(m_bytes.size()));
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    m_bytes.push_back(0);
    return *this;
}

static ExpectedRecord& Name(ExpectedRecord& record, size_t position, const std::string& name) {
    return name.empty() ? record : record.Block(position, name);
}

Record KeyRecord(DWORD code, DWORD parent, const std::string& subKey, DWORD newKey) {
    ExpectedRecord record(code, 4);
    record.Field(4, parent);
    Name(record, 8, subKey).Field(12, newKey);
    return record.Bytes();
}

Record CloseRecord(DWORD key) {
    return ExpectedRecord(13, 2).Field(4, key).Bytes();
}

Record SetValRecord(DWORD key, const std::string& subKey, const std::optional<std::string>& oldText,
                    const std::string& newText) {
    ExpectedRecord record(14, 5);
    record.Field(4, key);
    Name(record, 8, subKey);
    if (oldText) record.Block(12, *oldText);
    return record.Block(16, newText).Bytes();
}

Record SetValExRecord(DWORD key, const std::string& name, const std::optional<Value>& old, const Value& now) {
    ExpectedRecord record(15, 9);
    record.Field(4, key);
    Name(record, 8, name);
    if (old) record.Field(12, old->type).Field(16, static_cast<DWORD>(old->bytes.size())).Block(20, old->bytes);
    return record.Field(24, now.type).Field(28, static_cast<DWORD>(now.bytes.size())).Block(32, now.bytes).Bytes();
}

Record DeleteValueRecord(DWORD key, const std::string& name, const Value& old) {
    ExpectedRecord record(16, 6);
    record.Field(4, key);
    Name(record, 8, name);
    return record.Field(12, old.type).Field(16, static_cast<DWORD>(old.bytes.size())).Block(20, old.bytes).Bytes();
}

Record DynKeyRecord(DWORD key, const std::string& subKey) {
    return ExpectedRecord(17, 3).Field(4, key).Block(8, subKey).Bytes();
}

std::vector<Record> ChangeKeyRecords(const std::string& name, DWORD key) {
    return {KeyRecord(11, kLocalMachine, "SOFTWARE\\" + name, key),
            SetValExRecord(key, "Value", std::nullopt, Value{1, name + '\0'}), CloseRecord(key)};
}

}  // namespace vqvaned_test
