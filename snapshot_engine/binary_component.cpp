/*
 * Marks its file as binary for the compressor and answers Display with a message box instead of a
 * viewer; backup, comparison and restore are inherited.
 */
#include "binary_component.h"

#include <win32/win32.h>

#include "MwCore32.h"
#include "qvcomp32.h"
#include "resource_ids.h"

CBinaryComponent::CBinaryComponent(LPCSTR lpszDataDirectory, int bStartOfGroup)
    : CSnapshotComponent(lpszDataDirectory, bStartOfGroup) {
    m_uFileType = COMP_FILE_BINARY;
}

CBinaryComponent::~CBinaryComponent() = default;

int CBinaryComponent::Display(void* pParentWindow, LPCSTR) {
    // Without a backup there is no box, only the error code and 0.
    if (!m_byFileExist) {
        m_dwErrorCode = COMP_ERROR_NOT_BACKED_UP;
        return 0;
    }
    MwStringMessageBox(static_cast<HWND>(pParentWindow), QvComp32Instance(), IDS_CANNOT_VIEW_BINARY,
                       IDS_CAPTION_INFORMATION, MB_OK | MB_ICONINFORMATION);
    return 1;
}

void CBinaryComponent::Dump() {
    OutputDebugStringA("BinaryComponent\n");
    CSnapshotComponent::Dump();
}
