/*
 * Maps a file for reading one piece at a time: Open obtains the handles and the size, Window swaps
 * the mapped piece, and the destructor gives everything back. A pointer from Window is valid only
 * until the next Window call or the end of the object.
 */
#include "read_only_view.h"

#include <win32/win32.h>

#include "component_errors.h"

CReadOnlyView::~CReadOnlyView() {
    ReleaseWindow();
    if (m_hMapping) CloseHandle(m_hMapping);
    if (m_hFile) CloseHandle(m_hFile);
}

WORD CReadOnlyView::Open(LPCSTR lpszPath) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE hFile = CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return COMP_ERROR_OPEN;
    // Stored before the checks below, so that the destructor closes it even when Open fails later.
    m_hFile = hFile;
    m_dwSize = GetFileSize(hFile, nullptr);
    if (m_dwSize == INVALID_FILE_SIZE) return COMP_ERROR_MAPPING;
    // An empty file has nothing to map; it compares as zero bytes.
    if (m_dwSize == 0) return COMP_SUCCESS;
    m_hMapping = CreateFileMappingA(hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    return m_hMapping ? COMP_SUCCESS : COMP_ERROR_MAPPING;
}

const BYTE* CReadOnlyView::Window(DWORD dwOffset, DWORD dwLength) {
    ReleaseWindow();
    // An empty file has no mapping, so it gets null here although Open succeeded.
    if (!m_hMapping) return nullptr;
    m_pView = static_cast<const BYTE*>(MapViewOfFile(m_hMapping, FILE_MAP_READ, 0, dwOffset, dwLength));
    return m_pView;
}

void CReadOnlyView::ReleaseWindow() {
    if (m_pView) UnmapViewOfFile(m_pView);
    m_pView = nullptr;
}
