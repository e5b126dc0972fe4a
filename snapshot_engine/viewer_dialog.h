// The frame both change viewers share: a modal dialog of QVCOMP32's resources, owned by
// the caller's window and centred on it, showing the component's date and time beside
// a list that the viewer fills. The dialog reaches its viewer through DWLP_USER.
#pragma once
#include <win32/win32.h>

#include "comp_display_info.h"

class CViewerDialog {
public:
    // Runs the dialog owned by hwndParent; the dialog's answer, -1 when it could not be run.
    INT_PTR Run(HWND hwndParent, const tagCOMP_DISPLAY_INFO& info);

protected:
    explicit CViewerDialog(WORD wTemplateId) : m_wTemplateId(wTemplateId) {}
    ~CViewerDialog() = default;

    // Fills the list (and whatever else the viewer shows) once the dialog is centred and
    // shows the date and time. The list's entries may point into the viewer: the list is
    // emptied before the dialog goes.
    virtual void Fill(HWND hDlg, const tagCOMP_DISPLAY_INFO& info) = 0;

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam);
    static CViewerDialog* DialogOf(HWND hDlg);
    void Initialise(HWND hDlg);

    WORD m_wTemplateId;
    const tagCOMP_DISPLAY_INFO* m_pInfo = nullptr;
};
