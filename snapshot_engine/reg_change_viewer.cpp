/*
 * Walks a stored change log and turns it into list box lines. WalkLog calls the On... handlers,
 * which carve copies of a record's texts and then a line from the pool, and add the line's address
 * to the list box. A key's line is remembered in m_pKeyLine, so that a later key record can still
 * mark it. The list points into the pool, so the viewer must outlive the list's use of its lines.
 */
#include "reg_change_viewer.h"

#include <algorithm>
#include <cstring>

#include "MwCore32.h"

// The lines were 20 bytes where pointers have 32 bits; the pool keeps its proportion
// to the log for wider ones.
constexpr DWORD kPoolScale = (sizeof(tagREGVIEW_ITEM) + 19) / 20;

CRegChangeViewer::CRegChangeViewer(LPCSTR lpszLogFile)
    : CRegChangeReader(lpszLogFile), m_dwPoolUsed(0), m_hList(nullptr), m_pKeyLine(nullptr), m_pszDataText(nullptr) {
    if (m_nErrorCode != REGLOG_ERROR_NONE) return;
    long lLogSize = MwGetFileSize(m_szLogFile);
    if (lLogSize <= 0) {
        m_nErrorCode = REGVIEW_ERROR_EMPTY_LOG;
        return;
    }
    const DWORD cchDataText = std::max<DWORD>(m_dwMaxValueLen, REGVIEW_NON_TEXT_CHARS + 1);
    // The product is checked in 64 bits before it is cast to a DWORD. With 32-bit pointers a line
    // has 20 bytes and the scale is 39 / 20 = 1; with 64-bit ones it has 40 and the scale is 59 /
    // 20 = 2.
    if (static_cast<unsigned long long>(lLogSize) * kPoolScale > 0xFFFFFFFFull ||
        !m_pool.Create(static_cast<DWORD>(lLogSize) * kPoolScale) ||
        !(m_pszDataText = static_cast<LPSTR>(MwAllocate(0, cchDataText)))) {
        m_nErrorCode = REGLOG_ERROR_MEMORY;
    }
}

CRegChangeViewer::~CRegChangeViewer() {
    if (m_pszDataText) MwFree(m_pszDataText);
}

int CRegChangeViewer::FillList(HWND hList) {
    m_hList = hList;
    m_pKeyLine = nullptr;
    SendMessageA(hList, LB_RESETCONTENT, 0, 0);
    return WalkLog();
}

LPVOID CRegChangeViewer::Carve(DWORD cbSize) {
    constexpr DWORD kAlign = alignof(tagREGVIEW_ITEM);
    // Rounds the start up to a line's alignment, as texts of any length come between lines: with
    // an alignment of 4 and 13 bytes used, the next piece starts at 16.
    DWORD dwStart = (m_dwPoolUsed + kAlign - 1) / kAlign * kAlign;
    if (dwStart > m_pool.Size() || cbSize > m_pool.Size() - dwStart) {
        m_nErrorCode = REGLOG_ERROR_MEMORY;
        return nullptr;
    }
    m_dwPoolUsed = dwStart + cbSize;
    return m_pool.Data() + dwStart;
}

LPSTR CRegChangeViewer::CarveText(LPCSTR lpszText) {
    DWORD cbText = static_cast<DWORD>(std::strlen(lpszText)) + 1;
    auto* lpszCopy = static_cast<LPSTR>(Carve(cbText));
    if (lpszCopy) std::memcpy(lpszCopy, lpszText, cbText);
    return lpszCopy;
}

tagREGVIEW_ITEM* CRegChangeViewer::AddLine(DWORD dwKind, LPCSTR lpszName, DWORD dwChange, LPCSTR lpszNew,
                                           LPCSTR lpszOld) {
    auto* pItem = static_cast<tagREGVIEW_ITEM*>(Carve(sizeof(tagREGVIEW_ITEM)));
    if (!pItem) return nullptr;
    *pItem = {dwKind, const_cast<LPSTR>(lpszName), dwChange, const_cast<LPSTR>(lpszNew), const_cast<LPSTR>(lpszOld)};
    // The list box answers a negative number (LB_ERR, LB_ERRSPACE) when it cannot take the line.
    if (SendMessageA(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pItem)) < 0) {
        m_nErrorCode = REGLOG_ERROR_MEMORY;
        return nullptr;
    }
    return pItem;
}

LPSTR CRegChangeViewer::CarveData(LPCSTR lpszRecord, LPCSTR lpszTypeKey, LPCSTR lpszDataKey) {
    DWORD cchData =
        ReadNumber(lpszRecord, lpszTypeKey, REG_SZ) == REG_SZ ? m_dwMaxValueLen : REGVIEW_NON_TEXT_CHARS + 1;
    ReadText(lpszRecord, lpszDataKey, m_pszDataText, cchData);
    return CarveText(m_pszDataText);
}

int CRegChangeViewer::AddValueLine(LPCSTR lpszRecord, DWORD dwChange, BOOL bNew, BOOL bOld) {
    CHAR szName[REGLOG_VALUE_NAME_CHARS];
    ReadValueName(lpszRecord, szName);
    LPSTR lpszName = CarveText(szName[0] == REGLOG_DEFAULT_VALUE_MARK ? REGVIEW_DEFAULT_VALUE_NAME : szName);
    LPSTR lpszNew = lpszName && bNew ? CarveData(lpszRecord, REGLOG_NEW_TYPE, REGLOG_NEW_DATA) : nullptr;
    LPSTR lpszOld = lpszName && bOld ? CarveData(lpszRecord, REGLOG_OLD_TYPE, REGLOG_OLD_DATA) : nullptr;
    // A null side means the record has no such data, so a side that was asked for but came back
    // null has to fail here and not reach the list.
    if (!lpszName || (bNew && !lpszNew) || (bOld && !lpszOld)) return 0;
    return AddLine(REGVIEW_KIND_VALUE, lpszName, dwChange, lpszNew, lpszOld) != nullptr;
}

int CRegChangeViewer::MarkKeyLine(DWORD dwChange) {
    // The list entry points at this same item, so changing it here is enough and nothing is added
    // again.
    if (m_pKeyLine) m_pKeyLine->dwChange = dwChange;
    return 1;
}

int CRegChangeViewer::OnKeyPath(LPCSTR lpszKeyPath) {
    LPSTR lpszPath = CarveText(lpszKeyPath);
    m_pKeyLine = lpszPath ? AddLine(REGVIEW_KIND_KEY, lpszPath, REGVIEW_CHANGE_PLAIN, nullptr, nullptr) : nullptr;
    return m_pKeyLine != nullptr;
}

int CRegChangeViewer::OnValueDeleted(LPCSTR, LPCSTR lpszRecord) {
    return AddValueLine(lpszRecord, REGVIEW_CHANGE_DELETED, FALSE, TRUE);
}

int CRegChangeViewer::OnValueCreated(LPCSTR, LPCSTR lpszRecord) {
    return AddValueLine(lpszRecord, REGVIEW_CHANGE_CREATED, TRUE, FALSE);
}

int CRegChangeViewer::OnValueChanged(LPCSTR, LPCSTR lpszRecord) {
    return AddValueLine(lpszRecord, REGVIEW_CHANGE_PLAIN, TRUE, TRUE);
}

int CRegChangeViewer::OnKeyDeleted(LPCSTR, LPCSTR) {
    return MarkKeyLine(REGVIEW_CHANGE_DELETED);
}

int CRegChangeViewer::OnKeyCreated(LPCSTR, LPCSTR) {
    return MarkKeyLine(REGVIEW_CHANGE_CREATED);
}
