#include "reg_change_restorer.h"

#include <cstring>

#include <win32/win32.h>

CRegChangeRestorer::CRegChangeRestorer(LPCSTR lpszLogFile) : CRegChangeReader(lpszLogFile) {
}

CRegChangeRestorer::~CRegChangeRestorer() = default;

int CRegChangeRestorer::OpenOrCreateKey(LPCSTR lpszKeyPath, HKEY* phKey) {
    HKEY hRoot;
    LPCSTR lpszSubKey;
    if (!SplitKeyPath(lpszKeyPath, &hRoot, &lpszSubKey)) return 0;
    if (RegCreateKeyA(hRoot, lpszSubKey, phKey) == ERROR_SUCCESS) return 1;
    m_nErrorCode = REGLOG_ERROR_OPEN_KEY;
    return 0;
}

int CRegChangeRestorer::OnKeyPath(LPCSTR) {
    return 1;
}

int CRegChangeRestorer::OnValueDeleted(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    CHAR szName[REGLOG_VALUE_NAME_CHARS];
    ReadValueName(lpszRecord, szName);
    HKEY hRoot, hKey;
    LPCSTR lpszSubKey;
    if (!SplitKeyPath(lpszKeyPath, &hRoot, &lpszSubKey)) return 0;
    LONG lResult = RegOpenKeyExA(hRoot, lpszSubKey, 0, KEY_ALL_ACCESS, &hKey);
    // Without its key the value is gone already, as the record wants it.
    if (lResult == ERROR_FILE_NOT_FOUND) return 1;
    if (lResult != ERROR_SUCCESS) {
        m_nErrorCode = REGLOG_ERROR_OPEN_KEY;
        return 0;
    }
    // "@" names the default value, whose own name is empty.
    RegDeleteValueA(hKey, szName[0] == REGLOG_DEFAULT_VALUE_MARK ? "" : szName);  // gone already is as good
    RegCloseKey(hKey);
    return 1;
}

int CRegChangeRestorer::OnValueCreated(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    return SetValue(lpszKeyPath, lpszRecord);
}

int CRegChangeRestorer::OnValueChanged(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    return SetValue(lpszKeyPath, lpszRecord);
}

int CRegChangeRestorer::SetValue(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    CHAR szName[REGLOG_VALUE_NAME_CHARS];
    ReadValueName(lpszRecord, szName);
    DWORD dwType = ReadNumber(lpszRecord, REGLOG_NEW_TYPE, 0);
    DWORD cbData = ReadNumber(lpszRecord, REGLOG_NEW_LENGTH, 0);
    std::memset(m_pValueData, 0, m_dwMaxValueLen);
    if (dwType == REG_SZ) {
        ReadText(lpszRecord, REGLOG_NEW_DATA, reinterpret_cast<LPSTR>(m_pValueData), m_dwMaxValueLen);
    } else {
        // The log's largest value bounds the buffer; a record claiming more is damaged.
        if (cbData > m_dwMaxValueLen) cbData = 0;
        if (!GetPrivateProfileStructA(lpszRecord, REGLOG_NEW_DATA, m_pValueData, cbData, m_szLogFile))
            m_nErrorCode = REGLOG_ERROR_VALUE_DATA;  // the value is written all the same
    }
    HKEY hKey;
    // The key is made when it is not there: a replay cut short and run again may find it
    // deleted by a later record that the first run applied.
    if (!OpenOrCreateKey(lpszKeyPath, &hKey)) return 0;
    LONG lResult;
    if (szName[0] == REGLOG_DEFAULT_VALUE_MARK) {
        LPCSTR lpszText = reinterpret_cast<LPCSTR>(m_pValueData);
        lResult = RegSetValueA(hKey, nullptr, REG_SZ, lpszText, lstrlenA(lpszText));
    } else {
        lResult = RegSetValueExA(hKey, szName, 0, dwType, m_pValueData, cbData);
    }
    RegCloseKey(hKey);
    if (lResult == ERROR_SUCCESS) return 1;
    m_nErrorCode = REGLOG_ERROR_SET_VALUE;
    return 0;
}

int CRegChangeRestorer::OnKeyDeleted(LPCSTR lpszKeyPath, LPCSTR) {
    HKEY hRoot;
    LPCSTR lpszSubKey;
    if (!SplitKeyPath(lpszKeyPath, &hRoot, &lpszSubKey)) return 0;
    RegDeleteKeyA(hRoot, lpszSubKey);  // sub-keys go with it
    return 1;
}

int CRegChangeRestorer::OnKeyCreated(LPCSTR lpszKeyPath, LPCSTR) {
    HKEY hRoot;
    LPCSTR lpszSubKey;
    if (!SplitKeyPath(lpszKeyPath, &hRoot, &lpszSubKey)) return 0;
    HKEY hKey;
    if (RegCreateKeyA(hRoot, lpszSubKey, &hKey) != ERROR_SUCCESS) {
        m_nErrorCode = REGLOG_ERROR_CREATE_KEY;
        return 0;
    }
    RegCloseKey(hKey);
    return 1;
}
