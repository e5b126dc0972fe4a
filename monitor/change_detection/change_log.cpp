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

static std::string Number(DWORD dwValue) {
    char szNumber[16];
    wsprintfA(szNumber, "%lu", static_cast<unsigned long>(dwValue));
    return szNumber;
}

// Binary data as the profile functions write a structure: two upper-case hexadecimal
// digits a byte, then the bytes' sum modulo 256 the same way.
static std::string ProfileStructText(const BYTE* pData, DWORD cbData) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve((static_cast<size_t>(cbData) + 1) * 2);
    BYTE bySum = 0;
    for (DWORD i = 0; i <= cbData; ++i) {
        BYTE byValue = i < cbData ? pData[i] : bySum;
        text += kHexDigits[byValue >> 4];
        text += kHexDigits[byValue & 0x0F];
        bySum = static_cast<BYTE>(bySum + byValue);
    }
    return text;
}

static std::string LogPath() {
    char szWindowsDir[MAX_PATH];
    UINT cchWindowsDir = GetWindowsDirectoryA(szWindowsDir, sizeof szWindowsDir);
    // A bare file name also means the Windows directory to the profile functions.
    if (cchWindowsDir == 0 || cchWindowsDir + sizeof LOG_FILE_NAME > MAX_PATH) return LOG_FILE_NAME + 1;
    return std::string(szWindowsDir) + LOG_FILE_NAME;
}

CChangeLog::CChangeLog() : m_dwLogCount(0), m_dwMaxPathLen(0), m_dwMaxValueLen(0), m_file(LogPath().c_str()) {
    lstrcpynA(m_szLogPath, LogPath().c_str(), sizeof m_szLogPath);
}

void CChangeLog::ReadCounters() {
    m_dwLogCount = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_LOG_COUNT, 0, m_szLogPath);
    m_dwMaxPathLen = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_PATH_LEN, 0, m_szLogPath);
    m_dwMaxValueLen = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_VALUE_LEN, 0, m_szLogPath);
    m_file.CutUncountedRecords(m_dwLogCount);
}

void CChangeLog::WriteCounters() {
    // A log that a snapshot took has no records left to count; counters alone would
    // make a log of a header that reads as changes. The next record starts a new one.
    if (GetFileAttributesA(m_szLogPath) == INVALID_FILE_ATTRIBUTES) return;
    m_file.WriteHeader({{REGLOG_MAX_PATH_LEN, Number(m_dwMaxPathLen)},
                        {REGLOG_MAX_VALUE_LEN, Number(m_dwMaxValueLen)},
                        {REGLOG_LOG_COUNT, Number(m_dwLogCount)}});
}

// Each record reaches the disk in one step, together with the header that counts it, so
// that the log on disk never counts a record it does not hold yet.
void CChangeLog::LogCreateKey(LPCSTR lpszPath) {
    LogEntries record;
    AppendRecord(REGLOG_CREATE_KEY, lpszPath, record, false);
}

void CChangeLog::LogDeleteKey(LPCSTR lpszPath) {
    LogEntries record;
    AppendRecord(REGLOG_DELETE_KEY, lpszPath, record, false);
}

void CChangeLog::LogCreateValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& newData) {
    LogEntries record{{REGLOG_VALUE_NAME, lpszValueName}};
    AddData(record, REGLOG_NEW_TYPE, REGLOG_NEW_LENGTH, REGLOG_NEW_DATA, newData);
    RaiseMaxValueLen(newData.cbData);
    AppendRecord(REGLOG_CREATE_VALUE, lpszPath, record, true);
}

void CChangeLog::LogModifyValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& oldData,
                                const REG_VALUE_DATA& newData) {
    if (oldData.cbData == newData.cbData && std::memcmp(oldData.pData, newData.pData, newData.cbData) == 0) return;
    LogEntries record{{REGLOG_VALUE_NAME, lpszValueName}};
    AddData(record, REGLOG_OLD_TYPE, REGLOG_OLD_LENGTH, REGLOG_OLD_DATA, oldData);
    AddData(record, REGLOG_NEW_TYPE, REGLOG_NEW_LENGTH, REGLOG_NEW_DATA, newData);
    RaiseMaxValueLen(std::max(oldData.cbData, newData.cbData));
    AppendRecord(REGLOG_MODIFY_VALUE, lpszPath, record, true);
}

void CChangeLog::LogDeleteValue(LPCSTR lpszPath, LPCSTR lpszValueName, const REG_VALUE_DATA& oldData) {
    LogEntries record{{REGLOG_VALUE_NAME, lpszValueName}};
    AddData(record, REGLOG_OLD_TYPE, REGLOG_OLD_LENGTH, REGLOG_OLD_DATA, oldData);
    RaiseMaxValueLen(oldData.cbData);
    AppendRecord(REGLOG_DELETE_VALUE, lpszPath, record, true);
}

void CChangeLog::WriteCompanyMark() {
    Flush();
    for (int i = 0; i < 2; ++i)
        WritePrivateProfileStringA(COMPANY_MARK_SECTION, COMPANY_MARK_KEY, COMPANY_NAME, COMPANY_MARK_FILE);
}

void CChangeLog::AppendRecord(LPCSTR lpszCode, LPCSTR lpszPath, LogEntries& record, bool bValueRecord) {
    char szSection[kSectionNameChars];
    wsprintfA(szSection, "%s %lu", lpszCode, static_cast<unsigned long>(++m_dwLogCount));
    DWORD cchPath = static_cast<DWORD>(std::strlen(lpszPath)) + 1;
    if (cchPath > m_dwMaxPathLen) m_dwMaxPathLen = cchPath;
    record.insert(record.begin(), {REGLOG_KEY_PATH, lpszPath});
    // A key record has no data length to count.
    LogEntries header{{REGLOG_MAX_PATH_LEN, Number(m_dwMaxPathLen)}, {REGLOG_LOG_COUNT, Number(m_dwLogCount)}};
    if (bValueRecord) header.emplace_back(REGLOG_MAX_VALUE_LEN, Number(m_dwMaxValueLen));
    m_file.AppendRecord(szSection, record, header);
}

void CChangeLog::AddData(LogEntries& record, LPCSTR lpszTypeKey, LPCSTR lpszLengthKey, LPCSTR lpszDataKey,
                         const REG_VALUE_DATA& data) {
    record.emplace_back(lpszTypeKey, Number(data.dwType));
    record.emplace_back(lpszLengthKey, Number(data.cbData));
    if (data.dwType == REG_SZ) {
        // The text up to its terminator, which need not lie inside the data.
        LPCSTR lpText = reinterpret_cast<LPCSTR>(data.pData);
        record.emplace_back(lpszDataKey, std::string(lpText, strnlen(lpText, data.cbData)));
    } else if (data.pData) {
        record.emplace_back(lpszDataKey, ProfileStructText(data.pData, data.cbData));
    }
}

void CChangeLog::RaiseMaxValueLen(DWORD cbData) {
    if (cbData > m_dwMaxValueLen) m_dwMaxValueLen = cbData;
}

void CChangeLog::Flush() {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_szLogPath);
}
