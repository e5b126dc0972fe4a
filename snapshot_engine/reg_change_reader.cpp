#include "reg_change_reader.h"

#include <algorithm>
#include <cstring>

#include <win32/win32.h>

#include "MwCore32.h"
#include "reg_key_path.h"

#define REGLOG_INDEX_COUNTS "RPC"
#define REGLOG_INDEX_COUNT "Count"
#define REGLOG_INDEX_SECTION_COUNT "SecCount"
#define REGLOG_INDEX_KEYS "RP"
// Each member of a key group is listed by its section name, given this much room.
#define REGLOG_MEMBER_NAME_BYTES 20
#define REGLOG_LIST_SLACK 20

int IsNothingLeftToReplay(LPCSTR lpszLogFile) {
    // A section count that is there and 0; a log without one is no consolidated log.
    constexpr INT kMissing = -1;
    return GetPrivateProfileIntA(REGLOG_INDEX_COUNTS, REGLOG_INDEX_SECTION_COUNT, kMissing, lpszLogFile) == 0;
}

CRegChangeReader::CRegChangeReader(LPCSTR lpszLogFile)
    : m_szLogFile(),
      m_nErrorCode(REGLOG_ERROR_NONE),
      m_dwMaxPathLen(0),
      m_dwMaxValueLen(0),
      m_pValueData(nullptr),
      m_bNothingLeft(false) {
    lstrcpynA(m_szLogFile, lpszLogFile, sizeof m_szLogFile);
    if (IsNothingLeftToReplay(m_szLogFile)) {
        m_bNothingLeft = true;
        return;
    }
    m_dwMaxPathLen = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_PATH_LEN, 0, m_szLogFile);
    DWORD dwCount = GetPrivateProfileIntA(REGLOG_INDEX_COUNTS, REGLOG_INDEX_COUNT, 0, m_szLogFile);
    DWORD dwSecCount = GetPrivateProfileIntA(REGLOG_INDEX_COUNTS, REGLOG_INDEX_SECTION_COUNT, 0, m_szLogFile);
    m_dwMaxValueLen = GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_VALUE_LEN, 0, m_szLogFile);
    if (!m_dwMaxPathLen || !dwCount || !dwSecCount || !m_dwMaxValueLen) {
        m_nErrorCode = REGLOG_ERROR_INDEX;
        return;
    }
    // No key path, value or list of the log is longer than the log itself, so that
    // bounds the buffers, whatever the counters of a damaged log claim.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_szLogFile);
    const long lLogSize = MwGetFileSize(m_szLogFile);
    const unsigned long long cbLog = lLogSize > 0 ? static_cast<unsigned long long>(lLogSize) : 0;
    m_dwMaxPathLen = static_cast<DWORD>(std::min<unsigned long long>(m_dwMaxPathLen, cbLog + 1));
    m_dwMaxValueLen = static_cast<DWORD>(std::min<unsigned long long>(m_dwMaxValueLen, cbLog + 1));
    const unsigned long long cbKeyPaths = std::min(1ull * m_dwMaxPathLen * dwCount, cbLog) + REGLOG_LIST_SLACK;
    const unsigned long long cbMembers =
        std::min(1ull * dwSecCount * REGLOG_MEMBER_NAME_BYTES, cbLog) + REGLOG_LIST_SLACK;
    if (cbKeyPaths > 0xFFFFFFFFull || cbMembers > 0xFFFFFFFFull || !m_keyPaths.Create(static_cast<DWORD>(cbKeyPaths)) ||
        !m_members.Create(static_cast<DWORD>(cbMembers)) ||
        !(m_pValueData = static_cast<LPBYTE>(MwAllocate(0, m_dwMaxValueLen)))) {
        m_nErrorCode = REGLOG_ERROR_MEMORY;
    }
}

CRegChangeReader::~CRegChangeReader() {
    if (m_pValueData) MwFree(m_pValueData);
}

int CRegChangeReader::WalkLog() {
    if (m_nErrorCode != REGLOG_ERROR_NONE) return 0;  // the set-up failed
    if (m_bNothingLeft) return 1;
    LPSTR lpszKeyPaths = m_keyPaths.Data();
    if (GetPrivateProfileStringA(REGLOG_INDEX_KEYS, nullptr, "", lpszKeyPaths, m_keyPaths.Size(), m_szLogFile) == 0) {
        m_nErrorCode = REGLOG_ERROR_INDEX;
        return 0;
    }
    for (LPCSTR lpszKeyPath = lpszKeyPaths; *lpszKeyPath; lpszKeyPath += std::strlen(lpszKeyPath) + 1)
        if (!WalkKey(lpszKeyPath)) return 0;
    return 1;
}

int CRegChangeReader::WalkKey(LPCSTR lpszKeyPath) {
    OnKeyPath(lpszKeyPath);
    LPSTR lpszMembers = m_members.Data();
    // A key whose records all cancelled out keeps its place in RP without a section of
    // its own: there is nothing to apply for it.
    if (GetPrivateProfileStringA(lpszKeyPath, nullptr, "", lpszMembers, m_members.Size(), m_szLogFile) == 0) return 1;
    for (LPCSTR lpszRecord = lpszMembers; *lpszRecord; lpszRecord += std::strlen(lpszRecord) + 1)
        if (!Dispatch(lpszKeyPath, lpszRecord)) return 0;
    return 1;
}

int CRegChangeReader::Dispatch(LPCSTR lpszKeyPath, LPCSTR lpszRecord) {
    auto is = [lpszRecord](LPCSTR lpszCode) { return std::strncmp(lpszRecord, lpszCode, REGLOG_CODE_LENGTH) == 0; };
    if (is(REGLOG_DELETE_VALUE)) return OnValueDeleted(lpszKeyPath, lpszRecord);
    if (is(REGLOG_CREATE_VALUE)) return OnValueCreated(lpszKeyPath, lpszRecord);
    if (is(REGLOG_MODIFY_VALUE)) return OnValueChanged(lpszKeyPath, lpszRecord);
    if (is(REGLOG_DELETE_KEY)) return OnKeyDeleted(lpszKeyPath, lpszRecord);
    if (is(REGLOG_CREATE_KEY)) return OnKeyCreated(lpszKeyPath, lpszRecord);
    return 1;  // the monitor writes no other code; such a member has no meaning
}

int CRegChangeReader::SplitKeyPath(LPCSTR lpszKeyPath, HKEY* phRoot, LPCSTR* ppszSubKey) {
    if (SplitRegKeyPath(lpszKeyPath, phRoot, ppszSubKey)) return 1;
    m_nErrorCode = REGLOG_ERROR_UNKNOWN_ROOT;
    return 0;
}

void CRegChangeReader::ReadValueName(LPCSTR lpszRecord, LPSTR lpszName) {
    ReadText(lpszRecord, REGLOG_VALUE_NAME, lpszName, REGLOG_VALUE_NAME_CHARS);
}

UINT CRegChangeReader::ReadNumber(LPCSTR lpszRecord, LPCSTR lpszKey, INT nDefault) {
    return GetPrivateProfileIntA(lpszRecord, lpszKey, nDefault, m_szLogFile);
}

void CRegChangeReader::ReadText(LPCSTR lpszRecord, LPCSTR lpszKey, LPSTR lpszText, DWORD cchText) {
    GetPrivateProfileStringA(lpszRecord, lpszKey, "", lpszText, cchText, m_szLogFile);
}
