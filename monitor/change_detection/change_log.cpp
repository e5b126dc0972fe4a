#include "change_log.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <win32/win32.h>

#include "RegChangeLog.h"

#define LOG_FILE_NAME "\\" REGLOG_FILE_NAME

#define COMPANY_MARK_FILE "Zuravuv.Ini"
#define COMPANY_MARK_SECTION "Quivane"
#define COMPANY_MARK_KEY "Co"
#define COMPANY_NAME "Halcyra Inc."

// "MV 4294967295" and its terminator.
constexpr size_t kSectionNameChars = 16;

CChangeLog::CChangeLog() : m_dwLogCount(0), m_dwMaxPathLen(0), m_dwMaxValueLen(0) {
    char szWindowsDir[MAX_PATH];
    UINT cchWindowsDir = GetWindowsDirectoryA(szWindowsDir, sizeof szWindowsDir);
    // A bare file name also means the Windows directory to the profile functions.
    if (cchWindowsDir == 0 || cchWindowsDir + sizeof LOG_FILE_NAME > sizeof m_szLogPath)
        lstrcpyA(m_szLogPath, LOG_FILE_NAME + 1);
    else
        wsprintfA(m_szLogPath, "%s%s", szWindowsDir, LOG_FILE_NAME);
}

void CChangeLog::ReadCounters() {
    m_dwLogCount = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_LOG_COUNT, 0, m_szLogPath);
    m_dwMaxPathLen = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_PATH_LEN, 0, m_szLogPath);
    m_dwMaxValueLen = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_VALUE_LEN, 0, m_szLogPath);
}

void CChangeLog::WriteCounters() {
    // A log that a snapshot took has no records left to count; counters alone would
    // make a log of a header that reads as changes. The next record starts a new one.
    if (GetFileAttributesA(m_szLogPath) == INVALID_FILE_ATTRIBUTES) return;
    WriteCounter(REGLOG_MAX_PATH_LEN, m_dwMaxPathLen);
    WriteCounter(REGLOG_MAX_VALUE_LEN, m_dwMaxValueLen);
    WriteCounter(REGLOG_LOG_COUNT, m_dwLogCount);
}

// Each record reaches the disk in one flush at its end, together with the header that
// counts it, so that the log on disk never counts a record it does not hold yet; a key
// record has no data length to raise and ends with a flush of its own.
void CChangeLog::LogCreateKey(LPCSTR lpszPath) {
    char szSection[kSectionNameChars];
    BeginRecord(REGLOG_CREATE_KEY, lpszPath, szSection);
    Flush();
}

void CChangeLog::LogDeleteKey(LPCSTR lpszPath) {
    char szSection[kSectionNameChars];
    BeginRecord(REGLOG_DELETE_KEY, lpszPath, szSection);
    Flush();
}

void CChangeLog::LogCreateValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& newData) {
    char szSection[kSectionNameChars];
    BeginRecord(REGLOG_CREATE_VALUE, lpszPath, szSection);
    WriteValueName(szSection, lpszValueName);
    WriteData(szSection, REGLOG_NEW_TYPE, REGLOG_NEW_LENGTH, REGLOG_NEW_DATA, newData);
    RaiseMaxValueLen(newData.cbData);
}

void CChangeLog::LogModifyValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& oldData,
                                const REG_VALUE_DATA& newData) {
    if (oldData.cbData == newData.cbData && std::memcmp(oldData.pData, newData.pData, newData.cbData) == 0) return;
    char szSection[kSectionNameChars];
    BeginRecord(REGLOG_MODIFY_VALUE, lpszPath, szSection);
    WriteValueName(szSection, lpszValueName);
    WriteData(szSection, REGLOG_OLD_TYPE, REGLOG_OLD_LENGTH, REGLOG_OLD_DATA, oldData);
    WriteData(szSection, REGLOG_NEW_TYPE, REGLOG_NEW_LENGTH, REGLOG_NEW_DATA, newData);
    RaiseMaxValueLen(std::max(oldData.cbData, newData.cbData));
}

void CChangeLog::LogDeleteValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& oldData) {
    char szSection[kSectionNameChars];
    BeginRecord(REGLOG_DELETE_VALUE, lpszPath, szSection);
    WriteValueName(szSection, lpszValueName);
    WriteData(szSection, REGLOG_OLD_TYPE, REGLOG_OLD_LENGTH, REGLOG_OLD_DATA, oldData);
    RaiseMaxValueLen(oldData.cbData);
}

void CChangeLog::WriteCompanyMark() {
    Flush();
    for (int i = 0; i < 2; ++i)
        WritePrivateProfileStringA(COMPANY_MARK_SECTION, COMPANY_MARK_KEY, COMPANY_NAME, COMPANY_MARK_FILE);
}

void CChangeLog::BeginRecord(LPCSTR lpszCode, LPCSTR lpszPath, LPSTR lpszSection) {
    wsprintfA(lpszSection, "%s %lu", lpszCode, static_cast<unsigned long>(++m_dwLogCount));
    DWORD cchPath = static_cast<DWORD>(std::strlen(lpszPath)) + 1;
    if (cchPath > m_dwMaxPathLen) m_dwMaxPathLen = cchPath;
    WriteCounter(REGLOG_MAX_PATH_LEN, m_dwMaxPathLen);
    WriteCounter(REGLOG_LOG_COUNT, m_dwLogCount);
    WritePrivateProfileStringA(lpszSection, REGLOG_KEY_PATH, lpszPath, m_szLogPath);
}

void CChangeLog::WriteValueName(LPCSTR lpszSection, LPCSTR lpszValueName) {
    WritePrivateProfileStringA(lpszSection, REGLOG_VALUE_NAME, lpszValueName, m_szLogPath);
}

void CChangeLog::WriteData(LPCSTR lpszSection, LPCSTR lpszTypeKey, LPCSTR lpszLengthKey, LPCSTR lpszDataKey,
                           const REG_VALUE_DATA& data) {
    WriteNumber(lpszSection, lpszTypeKey, data.dwType);
    WriteNumber(lpszSection, lpszLengthKey, data.cbData);
    if (data.dwType == REG_SZ) {
        // The text up to its terminator, which need not lie inside the data.
        LPCSTR lpText = reinterpret_cast<LPCSTR>(data.pData);
        std::string text(lpText, strnlen(lpText, data.cbData));
        WritePrivateProfileStringA(lpszSection, lpszDataKey, text.c_str(), m_szLogPath);
    } else {
        WritePrivateProfileStructA(lpszSection, lpszDataKey, const_cast<BYTE*>(data.pData), data.cbData, m_szLogPath);
    }
}

void CChangeLog::RaiseMaxValueLen(DWORD cbData) {
    if (cbData > m_dwMaxValueLen) m_dwMaxValueLen = cbData;
    WriteCounter(REGLOG_MAX_VALUE_LEN, m_dwMaxValueLen);
    Flush();
}

void CChangeLog::WriteCounter(LPCSTR lpszKey, DWORD dwValue) {
    WriteNumber(REGLOG_HEADER_SECTION, lpszKey, dwValue);
}

void CChangeLog::WriteNumber(LPCSTR lpszSection, LPCSTR lpszKey, DWORD dwValue) {
    char szNumber[16];
    wsprintfA(szNumber, "%lu", static_cast<unsigned long>(dwValue));
    WritePrivateProfileStringA(lpszSection, lpszKey, szNumber, m_szLogPath);
}

void CChangeLog::Flush() {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_szLogPath);
}
