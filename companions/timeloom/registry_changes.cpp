/*
 * Extracts the stored change log to a temporary file, has the registry viewer fill a hidden list
 * box from it, and copies the items out as lines. The error code, first set by the comparison, is
 * replaced as later steps fail or succeed.
 */
#include "registry_changes.h"

#include <win32/win32.h>

#include "registry_files.h"

// Keeps missing data apart from empty data, which the marks of the diff output depend on.
static std::optional<std::string> DataText(LPCSTR lpszData) {
    if (!lpszData) return std::nullopt;
    return std::string(lpszData);
}

int CRegistryChanges::ReadLines(std::vector<REGISTRY_CHANGE_LINE>& lines) {
    lines.clear();
    CompareContents();
    if (m_dwErrorCode == COMP_UNCHANGED) return REGISTRY_CHANGES_NONE;
    if (m_dwErrorCode != COMP_CHANGED) return REGISTRY_CHANGES_FAILED;
    CHAR szCopy[MAX_PATH];
    GetTempFileNameA(szCopy, sizeof szCopy);
    int nResult = ExtractVadidiIni(szCopy) ? ListLog(szCopy, lines) : REGISTRY_CHANGES_FAILED;
    // Runs after a failed extraction or listing too, so that no temporary log stays behind.
    DiscardTemporaryLog(szCopy);
    return nResult;
}

int CRegistryChanges::ListLog(LPCSTR lpszLogCopy, std::vector<REGISTRY_CHANGE_LINE>& lines) {
    CRegChangeViewer viewer(lpszLogCopy);
    if (viewer.GetErrorCode() != REGLOG_ERROR_NONE) {
        m_dwErrorCode = viewer.GetErrorCode();
        return REGISTRY_CHANGES_FAILED;
    }
    // The viewer lists into a list box; a hidden one without strings keeps its lines.
    HWND hList = CreateWindowExA(0, "ListBox", "", LBS_OWNERDRAWFIXED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!hList) {
        m_dwErrorCode = REGVIEW_ERROR_DIALOG;
        return REGISTRY_CHANGES_FAILED;
    }
    int bWalked = viewer.FillList(hList);
    LRESULT nCount = SendMessageA(hList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < nCount; ++i) {
        const auto* pItem = reinterpret_cast<const tagREGVIEW_ITEM*>(SendMessageA(hList, LB_GETITEMDATA, i, 0));
        lines.push_back(
            {pItem->dwKind, pItem->lpszName, pItem->dwChange, DataText(pItem->lpszNew), DataText(pItem->lpszOld)});
    }
    // By now the names and data are copied into std::string, so the lines do not depend on the
    // list box.
    DestroyWindow(hList);
    m_dwErrorCode = bWalked ? COMP_SUCCESS : static_cast<DWORD>(viewer.GetErrorCode());
    return bWalked ? REGISTRY_CHANGES_LISTED : REGISTRY_CHANGES_FAILED;
}
