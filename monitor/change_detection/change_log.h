// The registry change log VADIDI.INI in the Windows directory, as the monitor writes it:
// the counters of section "RM" and one section per change, named by its record code and
// number ("MV 17"). The counters are read once, kept in memory and written back with
// every record, each write of the header followed by a flush, so that the log on disk
// always counts every record it holds; each record is on disk when its call returns.
#pragma once
#include <win32/types.h>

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

    // Reads "LogCount", "MaxPathLen" and "MaxValueLen" of section "RM".
    void ReadCounters();
    // Writes all three counters back, into the log there is: none is made for them.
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
    // Numbers the record and updates the header; fills in the section name.
    void BeginRecord(LPCSTR lpszCode, LPCSTR lpszPath, LPSTR lpszSection);
    void WriteValueName(LPCSTR lpszSection, LPCSTR lpszValueName);
    void WriteData(LPCSTR lpszSection, LPCSTR lpszTypeKey, LPCSTR lpszLengthKey, LPCSTR lpszDataKey,
                   const REG_VALUE_DATA& data);
    void RaiseMaxValueLen(DWORD cbData);
    void WriteCounter(LPCSTR lpszKey, DWORD dwValue);
    void WriteNumber(LPCSTR lpszSection, LPCSTR lpszKey, DWORD dwValue);
    void Flush();

    char m_szLogPath[MAX_PATH];
    DWORD m_dwLogCount;
    DWORD m_dwMaxPathLen;
    DWORD m_dwMaxValueLen;
};
