/*
 * Turns the driver's registry event records into log entries. HandleEvent passes a record to the
 * method for its event code, which finds the key's path, reads texts and data from the record,
 * asks m_filter about the path and calls m_log. Opens, creates and closes keep the handles in
 * m_keys current, so records must be handled in the order they happened: a value set or deleted
 * under a handle that m_keys does not know is not logged.
 */
#include "event_routine.h"

#include <cstring>

#include <win32/win32.h>

#include "RegChangeLog.h"

#define DYN_DATA_ROOT "HKEY_DYN_DATA"

static BOOL IsNamed(LPCSTR lpszName) {
    return lpszName && *lpszName;
}

static LPCSTR LoggedValueName(LPCSTR lpszValueName) {
    return IsNamed(lpszValueName) ? lpszValueName : REGLOG_DEFAULT_VALUE_NAME;
}

// "HKEY_USERS" and "Soft" give "HKEY_USERS\Soft". A null or empty subkey leaves the key path as it
// is, without a trailing backslash.
static std::string JoinKeyPath(LPCSTR lpszKeyPath, LPCSTR lpszSubKey) {
    std::string path = lpszKeyPath;
    if (IsNamed(lpszSubKey)) path.append("\\").append(lpszSubKey);
    return path;
}

// A text value of the old one-string call, with its terminator.
static REG_VALUE_DATA TextData(LPCSTR lpszText) {
    return REG_VALUE_DATA{REG_SZ, static_cast<DWORD>(std::strlen(lpszText)) + 1,
                          reinterpret_cast<const BYTE*>(lpszText)};
}

void CRegistryEventHandler::HandleEvent(const CRegistryEventRecord& record) {
    switch (record.GetField(REG_EVENT_CODE)) {
    case REG_EVENT_OPEN: OnOpen(record); break;
    case REG_EVENT_CREATE: OnCreate(record); break;
    case REG_EVENT_DELETE: OnDelete(record); break;
    case REG_EVENT_CLOSE: OnClose(record); break;
    case REG_EVENT_SETVAL: OnSetVal(record); break;
    case REG_EVENT_SETVALEX: OnSetValEx(record); break;
    case REG_EVENT_DELETEVALUE: OnDeleteValue(record); break;
    case REG_EVENT_DYNDATA_KEY: OnDynDataKey(record); break;
    default: break;
    }
}

// Sets the path only when it returns TRUE. FALSE means an unknown key handle or a name that could
// not be read; a name that reads as null is accepted and means the key itself.
BOOL CRegistryEventHandler::BuildKeyPath(const CRegistryEventRecord& record, std::string& path) const {
    LPCSTR lpszKeyPath = m_keys.FindPath(record.GetField(REG_EVENT_KEY));
    LPCSTR lpszSubKey = nullptr;
    if (!lpszKeyPath || !record.ReadText(REG_EVENT_NAME, &lpszSubKey)) return FALSE;
    path = JoinKeyPath(lpszKeyPath, lpszSubKey);
    return TRUE;
}

void CRegistryEventHandler::OnOpen(const CRegistryEventRecord& record) {
    DWORD hNewKey = record.GetField(REG_EVENT_NEW_KEY);
    std::string path;
    // A handle already known gains a reference and keeps its path. Only a new one needs its path
    // built, and it stays unknown when the key it was opened under is unknown.
    if (!m_keys.AddReference(hNewKey) && BuildKeyPath(record, path)) m_keys.Assign(hNewKey, path.c_str());
}

void CRegistryEventHandler::OnCreate(const CRegistryEventRecord& record) {
    std::string path;
    // Unlike an open, a create needs the path first, because the log entry uses it even when the
    // handle is already known.
    if (!BuildKeyPath(record, path)) return;
    DWORD hNewKey = record.GetField(REG_EVENT_NEW_KEY);
    if (!m_keys.AddReference(hNewKey)) m_keys.Assign(hNewKey, path.c_str());
    if (m_filter.Passes(path.c_str())) m_log.LogCreateKey(path.c_str());
}

void CRegistryEventHandler::OnDelete(const CRegistryEventRecord& record) {
    std::string path;
    if (BuildKeyPath(record, path) && m_filter.Passes(path.c_str())) m_log.LogDeleteKey(path.c_str());
}

void CRegistryEventHandler::OnClose(const CRegistryEventRecord& record) {
    m_keys.Release(record.GetField(REG_EVENT_KEY));
}

// The name in this record is a subkey, not a value, so it becomes part of the path and the default
// value is logged. Without a new text there is nothing to log; without an old one the value counts
// as created.
void CRegistryEventHandler::OnSetVal(const CRegistryEventRecord& record) {
    LPCSTR lpszOldText = nullptr;
    LPCSTR lpszNewText = nullptr;
    std::string path;
    if (!record.ReadText(REG_EVENT_NEW_TEXT, &lpszNewText) || !lpszNewText ||
        !record.ReadText(REG_EVENT_OLD_TEXT, &lpszOldText) || !BuildKeyPath(record, path) ||
        !m_filter.Passes(path.c_str()))
        return;
    if (lpszOldText)
        m_log.LogModifyValue(path.c_str(), REGLOG_DEFAULT_VALUE_NAME, TextData(lpszOldText), TextData(lpszNewText));
    else
        m_log.LogCreateValue(path.c_str(), REGLOG_DEFAULT_VALUE_NAME, TextData(lpszNewText));
}

void CRegistryEventHandler::OnSetValEx(const CRegistryEventRecord& record) {
    LPCSTR lpszKeyPath = m_keys.FindPath(record.GetField(REG_EVENT_KEY));
    LPCSTR lpszValueName = nullptr;
    REG_VALUE_DATA oldData{record.GetField(REG_EVENT_OLD_TYPE), record.GetField(REG_EVENT_OLD_LENGTH), nullptr};
    REG_VALUE_DATA newData{record.GetField(REG_EVENT_NEW_TYPE), record.GetField(REG_EVENT_NEW_LENGTH), nullptr};
    if (!lpszKeyPath || !record.ReadData(REG_EVENT_NEW_DATA, newData.cbData, &newData.pData) || !newData.pData ||
        !record.ReadData(REG_EVENT_OLD_DATA, oldData.cbData, &oldData.pData) ||
        !record.ReadText(REG_EVENT_NAME, &lpszValueName) || !m_filter.Passes(lpszKeyPath))
        return;
    // The old data's pointer, not its length, tells a modified value from a created one. The
    // filter has seen the key path alone, without the value name.
    if (oldData.pData)
        m_log.LogModifyValue(lpszKeyPath, LoggedValueName(lpszValueName), oldData, newData);
    else
        m_log.LogCreateValue(lpszKeyPath, LoggedValueName(lpszValueName), newData);
}

void CRegistryEventHandler::OnDeleteValue(const CRegistryEventRecord& record) {
    LPCSTR lpszKeyPath = m_keys.FindPath(record.GetField(REG_EVENT_KEY));
    LPCSTR lpszValueName = nullptr;
    REG_VALUE_DATA oldData{record.GetField(REG_EVENT_OLD_TYPE), record.GetField(REG_EVENT_OLD_LENGTH), nullptr};
    // A deleted value without a name is the default value, as for a set value.
    if (!lpszKeyPath || !record.ReadText(REG_EVENT_NAME, &lpszValueName) ||
        !record.ReadData(REG_EVENT_OLD_DATA, oldData.cbData, &oldData.pData) || !oldData.pData ||
        !m_filter.Passes(lpszKeyPath))
        return;
    m_log.LogDeleteValue(lpszKeyPath, LoggedValueName(lpszValueName), oldData);
}

// The path is built from the fixed root instead of a known parent: the name "PerfStats" gives
// "HKEY_DYN_DATA\PerfStats". The handle is assigned even when the filter rejects the path, so that
// later events on it find their key.
void CRegistryEventHandler::OnDynDataKey(const CRegistryEventRecord& record) {
    LPCSTR lpszSubKey = nullptr;
    if (!record.ReadText(REG_EVENT_NAME, &lpszSubKey)) return;
    std::string path = JoinKeyPath(DYN_DATA_ROOT, lpszSubKey);
    m_keys.Assign(record.GetField(REG_EVENT_KEY), path.c_str());
    if (m_filter.Passes(path.c_str())) m_log.LogCreateKey(path.c_str());
}
