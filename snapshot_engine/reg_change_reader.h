// CRegChangeReader: walks a consolidated registry change log key by key through its
// index (section RP lists the key paths; each key path's section lists its records in
// log order) and hands each record to the handler of its code. Subclasses replay or
// list the changes. Internal to QVCOMP32.
#pragma once
#include <win32/types.h>

#include "RegChangeLog.h"
#include "anonymous_buffer.h"

// Error codes of the readers (GetErrorCode).
#define REGLOG_ERROR_NONE 0
#define REGLOG_ERROR_MEMORY 1        // a buffer could not be made, or the pool ran out
#define REGLOG_ERROR_INDEX 101       // a counter of RM or RPC is 0, or RP lists nothing
#define REGLOG_ERROR_VALUE_DATA 102  // binary value data could not be read
#define REGLOG_ERROR_OPEN_KEY 131
#define REGLOG_ERROR_CREATE_KEY 132
#define REGLOG_ERROR_SET_VALUE 137
#define REGLOG_ERROR_UNKNOWN_ROOT 999  // (the viewer also: an empty log)

// The log's name for a key's unnamed (default) value.
#define REGLOG_DEFAULT_VALUE_MARK '@'
// Value names are read into buffers of this size.
#define REGLOG_VALUE_NAME_CHARS 100

// Non-zero when the consolidated log's index counts no record at all: every change of
// the log cancelled out (a value created and deleted again), so it replays to nothing.
int IsNothingLeftToReplay(LPCSTR lpszLogFile);

class CRegChangeReader {
public:
    // Reads the counters of the log at lpszLogFile and makes the buffers; a failure is
    // left in the error code.
    explicit CRegChangeReader(LPCSTR lpszLogFile);
    CRegChangeReader(const CRegChangeReader&) = delete;
    CRegChangeReader& operator=(const CRegChangeReader&) = delete;

    int GetErrorCode() const { return m_nErrorCode; }
    // Runs the handlers over every record; 1, or 0 when the index is unreadable or a
    // handler answered 0. A log with nothing left to replay walks to 1 at once.
    int WalkLog();

protected:
    // The handlers, in slot order; lpszRecord is the record's section name ("CV 12").
    // Each answers 0 to stop the walk. The key hook's answer is not used.
    virtual int OnKeyPath(LPCSTR lpszKeyPath) = 0;
    virtual int OnValueDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) = 0;
    virtual int OnValueCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) = 0;
    virtual int OnValueChanged(LPCSTR lpszKeyPath, LPCSTR lpszRecord) = 0;
    virtual int OnKeyDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) = 0;
    virtual int OnKeyCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) = 0;

public:
    virtual ~CRegChangeReader();

protected:
    // Splits a key path; 0 with REGLOG_ERROR_UNKNOWN_ROOT when no root matches.
    int SplitKeyPath(LPCSTR lpszKeyPath, HKEY* phRoot, LPCSTR* ppszSubKey);
    // Reads a record's value name (up to REGLOG_VALUE_NAME_CHARS - 1 characters).
    void ReadValueName(LPCSTR lpszRecord, LPSTR lpszName);
    UINT ReadNumber(LPCSTR lpszRecord, LPCSTR lpszKey, INT nDefault);
    // Reads a value as text into lpszText (cchText characters).
    void ReadText(LPCSTR lpszRecord, LPCSTR lpszKey, LPSTR lpszText, DWORD cchText);

    CHAR m_szLogFile[MAX_PATH];
    int m_nErrorCode;
    DWORD m_dwMaxPathLen;
    DWORD m_dwMaxValueLen;
    CAnonymousBuffer m_keyPaths;
    CAnonymousBuffer m_members;
    LPBYTE m_pValueData;  // m_dwMaxValueLen bytes
    bool m_bNothingLeft;  // IsNothingLeftToReplay: no buffers, no walk

private:
    int WalkKey(LPCSTR lpszKeyPath);
    int Dispatch(LPCSTR lpszKeyPath, LPCSTR lpszRecord);
};
