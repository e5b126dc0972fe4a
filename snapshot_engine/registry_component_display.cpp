// The registry component's Display: the stored change log in the registry viewer.
#include <new>

#include <win32/win32.h>

#include "MwCore32.h"
#include "comp_display_info.h"
#include "qvcomp32.h"
#include "reg_change_viewer.h"
#include "registry_component.h"
#include "registry_files.h"
#include "registry_view_dialog.h"
#include "resource_ids.h"

// Shows the log from a temporary extracted copy. An unchanged registry gets a message and counts
// as success; a component that was not backed up returns 0 with the code CompareContents set.
int CRegistryComponent::Display(void* pParentWindow, LPCSTR lpszTitle) {
    HWND hwndParent = static_cast<HWND>(pParentWindow);
    CompareContents();
    if (m_dwErrorCode == COMP_UNCHANGED) {
        MwStringMessageBox(hwndParent, QvComp32Instance(), IDS_NO_REGISTRY_CHANGE, IDS_CAPTION_INFORMATION,
                           MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    if (m_dwErrorCode != COMP_CHANGED) return 0;

    tagCOMP_DISPLAY_INFO info = {};
    GetTempFileNameA(info.szBackupCopy, sizeof info.szBackupCopy);
    if (!ExtractVadidiIni(info.szBackupCopy)) {
        MwDeleteFile(info.szBackupCopy);
        return 0;
    }
    int nResult = 0;
    CRegChangeViewer* pViewer = new (std::nothrow) CRegChangeViewer(info.szBackupCopy);
    if (!pViewer) {
        m_dwErrorCode = COMP_ERROR_MAPPING;
    } else if (pViewer->GetErrorCode() != REGLOG_ERROR_NONE) {
        // The viewer's constructor cannot return a failure, so its code is checked before the
        // dialog is given the viewer.
        m_dwErrorCode = pViewer->GetErrorCode();
    } else {
        m_dwErrorCode = COMP_SUCCESS;
        FillDisplayInfo(info, m_wDate, m_wTime, lpszTitle, m_szDescription, m_szFileName);
        INT_PTR nDialog = RunRegistryViewDialog(hwndParent, &info, pViewer);
        // -1 is how a Windows dialog reports that it could not be created; any other result is
        // passed on to the caller.
        if (nDialog == -1)
            m_dwErrorCode = REGVIEW_ERROR_DIALOG;
        else
            nResult = static_cast<int>(nDialog);
    }
    // The viewer goes before the file it was made from.
    delete pViewer;
    // With all names null this call makes Windows flush its cached copy of the profile file, so
    // that nothing is still pending for it when it is deleted.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, info.szBackupCopy);
    WriteCompanyMark();
    MwDeleteFile(info.szBackupCopy);
    return nResult;
}
