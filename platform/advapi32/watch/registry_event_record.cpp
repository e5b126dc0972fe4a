/*
 * Turns a successful registry event into the flat byte record that listeners read.
 * BuildRegistryEventRecord chooses the code and the number of fields by the kind of call, leaving
 * open, create and delete of keys to KeyRecord. A RecordWriter starts with the fixed fields at
 * zero, then appends each text or data block and stores its offset in a field. The order of the
 * Put calls therefore decides the order of the blocks. Take moves the bytes out, so it comes last.
 */
#include "advapi32/watch/registry_event_record.h"

#include <string>

#include <win32/errors.h>
#include <win32/registry.h>

namespace w95 {
namespace {

// Fills the fixed fields of a record and appends its texts and data behind them.
class RecordWriter {
public:
    // All fields start at zero, so one that is never put reads as absent. The count must cover
    // every position used: 4 fields make 16 bytes, and the first text then starts at offset 16.
    RecordWriter(DWORD code, size_t fieldCount) : m_bytes(fieldCount * sizeof(DWORD)) { Put(REG_EVENT_CODE, code); }

    void Put(size_t position, DWORD value) {
        // Writing the low byte first fixes the order whatever the host uses: 0x1234 becomes 34 12
        // 00 00.
        for (size_t i = 0; i < sizeof value; ++i) m_bytes[position + i] = static_cast<BYTE>(value >> (8 * i));
    }

    // A sub-key or value name; "" (the key itself, the default value) is absent.
    void PutName(size_t position, const std::string& name) {
        if (!name.empty()) PutText(position, name);
    }

    void PutText(size_t position, const std::string& text) {
        // The offset is taken before the text is appended. Unlike PutName, this gives even an
        // empty text an offset and its zero byte.
        Put(position, static_cast<DWORD>(m_bytes.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
    }

    // Type, length and data of a value at three consecutive field positions.
    void PutData(size_t typePosition, size_t lengthPosition, size_t dataPosition,
                 const std::optional<RegistryData>& data) {
        if (!data) return;
        Put(typePosition, data->dwType);
        // The length leaves out the extra zero byte: 3 bytes of data give a length of 3 but
        // lengthen the record by 4.
        Put(lengthPosition, static_cast<DWORD>(data->bytes.size()));
        Put(dataPosition, static_cast<DWORD>(m_bytes.size()));
        m_bytes.insert(m_bytes.end(), data->bytes.begin(), data->bytes.end());
        m_bytes.push_back(0);
    }

    std::vector<BYTE> Take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};

// The text a value holds, for the one-string call: its bytes up to the first zero.
std::string TextOf(const std::optional<RegistryData>& data) {
    if (!data) return {};
    std::string text(data->bytes.begin(), data->bytes.end());
    // Without a zero, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

std::vector<BYTE> KeyRecord(const RegistryEvent& event) {
    if ((event.call == RegistryCall::OpenKey || event.call == RegistryCall::CreateKey) && !event.subKey.empty() &&
        event.hKey == RegistryHandleValue(HKEY_DYN_DATA)) {
        RecordWriter record(REG_EVENT_DYNDATA_KEY, 3);
        // This record carries the new handle in its key field, not the parent's, which is known to
        // be HKEY_DYN_DATA.
        record.Put(REG_EVENT_KEY, event.hNewKey);
        record.PutName(REG_EVENT_NAME, event.subKey);
        return record.Take();
    }
    // Anything but an open or create is taken for a delete, so the caller must pass only these
    // three kinds of call.
    DWORD code = event.call == RegistryCall::OpenKey     ? REG_EVENT_OPEN
                 : event.call == RegistryCall::CreateKey ? REG_EVENT_CREATE
                                                         : REG_EVENT_DELETE;
    RecordWriter record(code, 4);
    record.Put(REG_EVENT_KEY, event.hKey);
    record.PutName(REG_EVENT_NAME, event.subKey);
    record.Put(REG_EVENT_NEW_KEY, event.hNewKey);
    return record.Take();
}

}  // namespace

std::optional<std::vector<BYTE>> BuildRegistryEventRecord(const RegistryEvent& event) {
    if (event.lResult != ERROR_SUCCESS) return std::nullopt;
    switch (event.call) {
    case RegistryCall::OpenKey:
    case RegistryCall::CreateKey:
    case RegistryCall::DeleteKey: return KeyRecord(event);
    case RegistryCall::CloseKey: {
        RecordWriter record(REG_EVENT_CLOSE, 2);
        record.Put(REG_EVENT_KEY, event.hKey);
        return record.Take();
    }
    case RegistryCall::SetValue: {
        RecordWriter record(REG_EVENT_SETVAL, 5);
        record.Put(REG_EVENT_KEY, event.hKey);
        record.PutName(REG_EVENT_NAME, event.subKey);
        // With no old value the offset stays 0, while an old value holding empty text gets a real
        // offset, so a listener can tell them apart.
        if (event.oldData) record.PutText(REG_EVENT_OLD_TEXT, TextOf(event.oldData));
        record.PutText(REG_EVENT_NEW_TEXT, TextOf(event.newData));
        return record.Take();
    }
    case RegistryCall::SetValueEx: {
        RecordWriter record(REG_EVENT_SETVALEX, 9);
        record.Put(REG_EVENT_KEY, event.hKey);
        record.PutName(REG_EVENT_NAME, event.valueName);
        record.PutData(REG_EVENT_OLD_TYPE, REG_EVENT_OLD_LENGTH, REG_EVENT_OLD_DATA, event.oldData);
        record.PutData(REG_EVENT_NEW_TYPE, REG_EVENT_NEW_LENGTH, REG_EVENT_NEW_DATA, event.newData);
        return record.Take();
    }
    case RegistryCall::DeleteValue: {
        RecordWriter record(REG_EVENT_DELETEVALUE, 6);
        record.Put(REG_EVENT_KEY, event.hKey);
        record.PutName(REG_EVENT_NAME, event.valueName);
        record.PutData(REG_EVENT_OLD_TYPE, REG_EVENT_OLD_LENGTH, REG_EVENT_OLD_DATA, event.oldData);
        return record.Take();
    }
    }
    return std::nullopt;
}

}  // namespace w95
