// The suite's words for a manager's failure, from the message file.
#include <cstdio>
#include <string>

#include <win32/win32.h>

#include "MessageString.h"
#include "MwCore32.h"
#include "snapshot_manager.h"

// Replaces every "%1" of the text by the file and every "%2" by the snapshot ID.
static std::string WithInserts(std::string strText, LPCSTR lpszFile, DWORD dwSnapshotID) {
    const std::string strSnapshot = std::to_string(dwSnapshotID);
    // A '%' that ends the text has no digit behind it, so the loop stops there and leaves it
    // standing.
    for (size_t nAt = strText.find('%'); nAt != std::string::npos && nAt + 1 < strText.size();
         nAt = strText.find('%', nAt)) {
        const char chInsert = strText[nAt + 1];
        // Any other pair is replaced by itself, so "%5" stays as it is and the search moves past
        // it.
        const std::string strInsert = chInsert == '1'   ? lpszFile
                                      : chInsert == '2' ? strSnapshot
                                                        : strText.substr(nAt, 2);
        strText.replace(nAt, 2, strInsert);
        // The search goes on behind the insert, so a file named "A%2.TXT" keeps its own "%2".
        nAt += strInsert.size();
    }
    return strText;
}

int CSnapshotManager::GetErrorText(LPSTR lpszText, UINT cchText) {
    if (!lpszText || cchText == 0) return 0;
    lpszText[0] = '\0';
    LPSTR lpszMessage = nullptr;
    if (!m_dwErrorCode || !m_pMessageStrings || !m_pMessageStrings->ReadMessage(m_dwErrorCode, &lpszMessage)) return 0;
    // The inserts go into a copy, so the message can be freed before the text is handed over.
    const std::string strText = WithInserts(lpszMessage, m_szFailedFileName, m_dwFailedSnapshotID);
    MwFree(lpszMessage);
    // A text too long for the buffer is cut to cchText - 1 characters and still ends with a NUL.
    lstrcpynA(lpszText, strText.c_str(), static_cast<int>(cchText));
    return 1;
}
