/*
 * Appends numbered records to a registry change log kept as a profile file. The record methods
 * start with BeginRecord, which raises the shared count, updates the header and names the section;
 * the value methods then add name and data under that section and finish with RaiseMaxValueLen.
 * The counters are read once, in the constructor, and later written from memory, so two writers on
 * one log would not see each other's records.
 */
#include "testing/change_log_writer.h"

#include <algorithm>
#include <utility>

#include <win32/profile.h>

namespace w95 {

RegData RegData::String(const std::string& text) {
    // The appended NUL belongs to the data: "abc" becomes 4 bytes of type 1 (REG_SZ).
    return RegData{1, text + '\0'};
}

RegData RegData::Dword(DWORD dwValue) {
    std::string bytes(4, '\0');
    // Lowest byte first, as a REG_DWORD is stored: 0x12345678 gives 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((dwValue >> (8 * i)) & 0xFF);
    return RegData{4, bytes};
}

RegData RegData::Binary(const std::string& bytes) {
    return RegData{3, bytes};
}

ChangeLogWriter::ChangeLogWriter(std::string logFile, bool flushEachRecord)
    : m_logFile(std::move(logFile)), m_flushEachRecord(flushEachRecord) {
    // Continues an existing log: with LogCount=7 the next record is number 8. A missing file or
    // key reads as 0.
    m_dwLogCount = GetPrivateProfileIntA("RM", "LogCount", 0, m_logFile.c_str());
    m_dwMaxPathLen = GetPrivateProfileIntA("RM", "MaxPathLen", 0, m_logFile.c_str());
    m_dwMaxValueLen = GetPrivateProfileIntA("RM", "MaxValueLen", 0, m_logFile.c_str());
}

std::string ChangeLogWriter::CreateKey(const std::string& keyPath) {
    return BeginRecord("CK", keyPath);
}

std::string ChangeLogWriter::DeleteKey(const std::string& keyPath) {
    return BeginRecord("DK", keyPath);
}

std::string ChangeLogWriter::CreateValue(const std::string& keyPath, const std::string& valueName,
                                         const RegData& newData) {
    std::string section = BeginRecord("CV", keyPath);
    WriteValueName(section, valueName);
    WriteData(section, "NDT", "NDL", "ND", newData);
    RaiseMaxValueLen(newData.bytes.size());
    return section;
}

std::string ChangeLogWriter::ModifyValue(const std::string& keyPath, const std::string& valueName,
                                         const RegData& oldData, const RegData& newData) {
    if (oldData.bytes == newData.bytes) return "";
    std::string section = BeginRecord("MV", keyPath);
    WriteValueName(section, valueName);
    WriteData(section, "CDT", "CDL", "CD", oldData);
    WriteData(section, "NDT", "NDL", "ND", newData);
    // Old and new data both stand in the record, so the larger one counts.
    RaiseMaxValueLen(std::max(oldData.bytes.size(), newData.bytes.size()));
    return section;
}

std::string ChangeLogWriter::DeleteValue(const std::string& keyPath, const std::string& valueName,
                                         const RegData& oldData) {
    std::string section = BeginRecord("DV", keyPath);
    WriteValueName(section, valueName);
    WriteData(section, "CDT", "CDL", "CD", oldData);
    RaiseMaxValueLen(oldData.bytes.size());
    return section;
}

// The monitor flushes the log when it stops, whatever it did before.
void ChangeLogWriter::Stop() {
    WriteCounter("MaxPathLen", m_dwMaxPathLen);
    WriteCounter("MaxValueLen", m_dwMaxValueLen);
    WriteCounter("LogCount", m_dwLogCount);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_logFile.c_str());
}

// The header is updated before the record's keys, so that the log on disk always
// counts every record it holds.
std::string ChangeLogWriter::BeginRecord(const char* code, const std::string& keyPath) {
    // One sequence serves all codes, so CK 1 may be followed by CV 2.
    std::string section = std::string(code) + " " + std::to_string(++m_dwLogCount);
    // The extra 1 counts the terminator: a path of 20 characters raises the maximum to 21.
    if (keyPath.size() + 1 > m_dwMaxPathLen) m_dwMaxPathLen = static_cast<DWORD>(keyPath.size() + 1);
    WriteCounter("MaxPathLen", m_dwMaxPathLen);
    WriteCounter("LogCount", m_dwLogCount);
    // For CK and DK records no flush follows the path written below; the next record or Stop
    // requests it.
    Flush();
    WritePrivateProfileStringA(section.c_str(), "P", keyPath.c_str(), m_logFile.c_str());
    return section;
}

void ChangeLogWriter::WriteValueName(const std::string& section, const std::string& valueName) {
    WritePrivateProfileStringA(section.c_str(), "VN", valueName.empty() ? "@" : valueName.c_str(), m_logFile.c_str());
}

void ChangeLogWriter::WriteData(const std::string& section, const char* typeKey, const char* lengthKey,
                                const char* dataKey, const RegData& data) {
    WritePrivateProfileStringA(section.c_str(), typeKey, std::to_string(data.dwType).c_str(), m_logFile.c_str());
    // The length includes a string's terminator although the text written below stops before it:
    // "abc" is stored with length 4.
    WritePrivateProfileStringA(section.c_str(), lengthKey, std::to_string(data.bytes.size()).c_str(),
                               m_logFile.c_str());
    if (data.dwType == 1) {
        // Text up to its terminator.
        WritePrivateProfileStringA(section.c_str(), dataKey, data.bytes.c_str(), m_logFile.c_str());
    } else {
        // WritePrivateProfileStructA takes a non-const pointer, hence the copy.
        std::string bytes = data.bytes;
        WritePrivateProfileStructA(section.c_str(), dataKey, bytes.data(), static_cast<UINT>(bytes.size()),
                                   m_logFile.c_str());
    }
}

void ChangeLogWriter::RaiseMaxValueLen(size_t length) {
    if (length > m_dwMaxValueLen) m_dwMaxValueLen = static_cast<DWORD>(length);
    WriteCounter("MaxValueLen", m_dwMaxValueLen);
    // Runs after the record's data, so this flush covers the whole record.
    Flush();
}

void ChangeLogWriter::WriteCounter(const char* key, DWORD dwValue) {
    WritePrivateProfileStringA("RM", key, std::to_string(dwValue).c_str(), m_logFile.c_str());
}

void ChangeLogWriter::Flush() {
    // Null section, key and text ask the profile functions to write out their cached copy of the
    // file.
    if (m_flushEachRecord) WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_logFile.c_str());
}

}  // namespace w95
