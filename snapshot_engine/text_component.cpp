/*
 * Shows a backed-up text file against its current version: the stored copy is extracted to a
 * temporary file, the text viewer runs on it, and the temporary file is then deleted.
 */
#include "text_component.h"

#include <win32/win32.h>

#include "MwCore32.h"
#include "comp_display_info.h"
#include "text_view_dialog.h"

CTextComponent::CTextComponent(LPCSTR lpszDataDirectory, int bStartOfGroup)
    : CSnapshotComponent(lpszDataDirectory, bStartOfGroup) {
    m_uFileType = COMP_FILE_TEXT;
}

CTextComponent::~CTextComponent() = default;

int CTextComponent::Display(void* pParentWindow, LPCSTR lpszTitle) {
    CHAR szBackup[MAX_PATH];
    m_dwErrorCode = CheckBackupExists(szBackup);
    if (m_dwErrorCode != COMP_SUCCESS) return 0;

    tagCOMP_DISPLAY_INFO info = {};
    GetTempFileNameA(info.szBackupCopy, sizeof info.szBackupCopy);
    m_dwErrorCode = ExtractBackupFile(szBackup, info.szBackupCopy);
    if (m_dwErrorCode != COMP_SUCCESS) return 0;

    FillDisplayInfo(info, m_wDate, m_wTime, lpszTitle, m_szDescription, m_szFileName);
    // When the file is gone, szCurrentFile stays empty from the zero initialisation, and the
    // viewer then lists the backup copy alone.
    if (MwFileExists(m_szFileName)) lstrcpynA(info.szCurrentFile, m_szFileName, sizeof info.szCurrentFile);
    INT_PTR nResult = RunTextViewDialog(static_cast<HWND>(pParentWindow), &info);
    MwDeleteFile(info.szBackupCopy);
    // -1 means the dialog could not be run; other answers go back to the caller.
    if (nResult == -1) {
        m_dwErrorCode = COMP_ERROR_MAPPING;
        return 0;
    }
    return static_cast<int>(nResult);
}

void CTextComponent::Dump() {
    OutputDebugStringA("TextComponent\n");
    CSnapshotComponent::Dump();
}
