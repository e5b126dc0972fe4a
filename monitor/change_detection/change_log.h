// The registry change log VADIDI.INI in the Windows directory, as the monitor writes it:
// the counters of section "RM" and one section per change, named by its record code and
// number ("MV 17"). The counters are read once, kept in memory and written with every
// record, so that the log on disk never counts a record it does not hold; each record is
// there for other processes when its call returns.
#pragma once
#include <win32/types.h>

#include "change_log_file.h"

// A value's data as the registry gives it.
struct REG_VALUE_DATA {
    DWORD dwType;
    DWORD cbData;
    const BYTE* pData;
};

class CChangeLog {
public:
    // Builds the log's path from the Windows directory; the counters start at 0.
    CChangeLog();

    // Reads "LogCount", "MaxPathLen" and "MaxValueLen" of section "RM"; records past the
    // count, which a monitor killed before their header leaves, are cut off.
    void ReadCounters();
    // Writes all three counters back, into the log there is (none is made for them), and
    // puts the log on the disk.
    void WriteCounters();

    void LogCreateKey(LPCSTR lpszPath);
    void LogDeleteKey(LPCSTR lpszPath);
    void LogCreateValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& newData);
    // Writes nothing when old and new data are the same bytes.
    void LogModifyValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& oldData,
                        const REG_VALUE_DATA& newData);
    void LogDeleteValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& oldData);

    // Writes the maker's mark into Zuravuv.Ini twice in a row, after the log's pending
    // writes are on disk.
    void WriteCompanyMark();

    LPCSTR GetPath() const { return m_szLogPath; }
    DWORD GetLogCount() const { return m_dwLogCount; }

private:
    // Numbers the record, puts its key path first and writes it with the header.
    void AppendRecord(LPCSTR lpszCode, LPCSTR lpszPath, LogEntries& record, bool bValueRecord);
    static void AddData(LogEntries& record, LPCSTR lpszTypeKey, LPCSTR lpszLengthKey, LPCSTR lpszDataKey,
                        const REG_VALUE_DATA& data);
    void RaiseMaxValueLen(DWORD cbData);
    void Flush();

    char m_szLogPath[MAX_PATH];
    DWORD m_dwLogCount;
    DWORD m_dwMaxPathLen;
    DWORD m_dwMaxValueLen;
    CChangeLogFile m_file;
};
