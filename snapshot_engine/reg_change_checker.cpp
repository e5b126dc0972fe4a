/*
 * Tests a registry change log by overriding the handlers that WalkLog calls for its records. A
 * handler that answers 0 stops the walk and leaves the reason in m_nErrorCode. Created and changed
 * values share CheckNewData, while deletions need only a usable key path and, for values, a name.
 */
#include "reg_change_checker.h"

#include <win32/win32.h>

CRegChangeChecker::CRegChangeChecker(LPCSTR lpszLogFile) : CRegChangeReader(lpszLogFile) {
}

CRegChangeChecker::~CRegChangeChecker() = default;

int CRegChangeChecker::CheckKeyPath(LPCSTR lpszKeyPath) {
    HKEY hRoot;
    LPCSTR lpszSubKey;
    // The split results are dropped; only whether a root matched counts.
    return SplitKeyPath(lpszKeyPath, &hRoot, &lpszSubKey);
}

int CRegChangeChecker::CheckValueName(LPCSTR lpszRecord) {
    CHAR szName[REGLOG_VALUE_NAME_CHARS];
    ReadValueName(lpszRecord, szName);
    // The default value is named "@": a record without a name lost its section.
    if (szName[0]) return 1;
    m_nErrorCode = REGLOG_ERROR_INDEX;
    return 0;
}

int CRegChangeChecker::CheckNewData(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    if (!CheckKeyPath(lpszKeyPath) || !CheckValueName(lpszRecord)) return 0;
    if (ReadNumber(lpszRecord, REGLOG_NEW_TYPE, 0) == REG_SZ) return 1;
    // Binary data carries the profile structure's checksum; it must fit the log's largest.
    DWORD cbData = ReadNumber(lpszRecord, REGLOG_NEW_LENGTH, 0);
    // The length is tested first because m_pValueData holds just m_dwMaxValueLen bytes: with a
    // maximum of 64, a record claiming 65 fails unread.
    if (cbData <= m_dwMaxValueLen &&
        GetPrivateProfileStructA(lpszRecord, REGLOG_NEW_DATA, m_pValueData, cbData, m_szLogFile))
        return 1;
    m_nErrorCode = REGLOG_ERROR_VALUE_DATA;
    return 0;
}

// The path is checked with each record instead, so a key without records passes whatever its root.
int CRegChangeChecker::OnKeyPath(LPCSTR) {
    return 1;
}

int CRegChangeChecker::OnValueDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    return CheckKeyPath(lpszKeyPath) && CheckValueName(lpszRecord);
}

int CRegChangeChecker::OnValueCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    return CheckNewData(lpszKeyPath, lpszRecord);
}

int CRegChangeChecker::OnValueChanged(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    return CheckNewData(lpszKeyPath, lpszRecord);
}

int CRegChangeChecker::OnKeyDeleted(LPCSTR lpszKeyPath, LPCSTR) {
    return CheckKeyPath(lpszKeyPath);
}

int CRegChangeChecker::OnKeyCreated(LPCSTR lpszKeyPath, LPCSTR) {
    return CheckKeyPath(lpszKeyPath);
}
