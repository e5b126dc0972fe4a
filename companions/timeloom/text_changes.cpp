/*
 * Extracts a component's backup to a temporary copy and fills the caller's list from it, compared
 * with the live file when that exists.
 */
#include "text_changes.h"

#include <win32/win32.h>

#include "MwCore32.h"

int CTextChanges::ReadLines(std::vector<TEXT_COMPARE_LINE>& lines) {
    lines.clear();
    CHAR szBackup[MAX_PATH];
    m_dwErrorCode = CheckBackupExists(szBackup);
    if (m_dwErrorCode != COMP_SUCCESS) return 0;
    CHAR szCopy[MAX_PATH];
    GetTempFileNameA(szCopy, sizeof szCopy);
    m_dwErrorCode = ExtractBackupFile(szBackup, szCopy);
    if (m_dwErrorCode == COMP_SUCCESS) {
        m_bComparedWithCurrentFile = MwFileExists(m_szFileName);
        // As in the viewer, a comparison that finds no line leaves the list empty.
        if (m_bComparedWithCurrentFile)
            CompareTextFiles(szCopy, m_szFileName, lines);
        else
            ListTextFileLines(szCopy, lines);
    }
    // Runs after a failed extraction too, so that no partial copy stays behind.
    MwDeleteFile(szCopy);
    return m_dwErrorCode == COMP_SUCCESS;
}
