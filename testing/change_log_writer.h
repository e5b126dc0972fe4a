// Writes a registry change log the way the monitor does, through the profile functions:
// the counters of section RM are read at start, raised and written back with every
// record (flushing the profile cache each time, unless told not to), and each record is
// one section "CODE n" with its keys in the monitor's order. For tests and benchmarks.
#pragma once
#include <string>

#include <win32/types.h>

namespace w95 {

// Registry value data: its type and its bytes (a string's bytes end in its terminator).
struct RegData {
    DWORD dwType = 1;
    std::string bytes;

    static RegData String(const std::string& text);
    static RegData Dword(DWORD dwValue);
    static RegData Binary(const std::string& bytes);
};

class ChangeLogWriter {
public:
    // logFile: the Windows path of the log. flushEachRecord: flush the profile cache
    // after every header update, as the monitor does (slow on long logs).
    explicit ChangeLogWriter(std::string logFile, bool flushEachRecord = true);

    // Each answers the section name of the record written ("CK 1"). An empty value
    // name stands for the default value ("@").
    std::string CreateKey(const std::string& keyPath);
    std::string DeleteKey(const std::string& keyPath);
    std::string CreateValue(const std::string& keyPath, const std::string& valueName, const RegData& newData);
    // Answers "" and writes nothing when the data did not change, as the monitor does.
    std::string ModifyValue(const std::string& keyPath, const std::string& valueName, const RegData& oldData,
                            const RegData& newData);
    std::string DeleteValue(const std::string& keyPath, const std::string& valueName, const RegData& oldData);

    // What the monitor does when it stops: writes all three counters and flushes the log.
    void Stop();

    DWORD LogCount() const { return m_dwLogCount; }

private:
    std::string BeginRecord(const char* code, const std::string& keyPath);
    void WriteValueName(const std::string& section, const std::string& valueName);
    void WriteData(const std::string& section, const char* typeKey, const char* lengthKey, const char* dataKey,
                   const RegData& data);
    void RaiseMaxValueLen(size_t length);
    void WriteCounter(const char* key, DWORD dwValue);
    void Flush();

    std::string m_logFile;
    bool m_flushEachRecord;
    DWORD m_dwLogCount;
    DWORD m_dwMaxPathLen;
    DWORD m_dwMaxValueLen;
};

}  // namespace w95
