/*
 * Runs a viewer dialog and does the work its viewers share. Run passes the object as the dialog's
 * parameter, DialogProc keeps it in the window's user slot, and Initialise centres the window and
 * writes the date and time before the derived class's Fill adds the content.
 */
#include "viewer_dialog.h"

#include "MwCore32.h"
#include "dos_date_time_text.h"
#include "qvcomp32.h"
#include "resource_ids.h"

namespace {

void ShowStamp(HWND hDlg, const tagCOMP_DISPLAY_INFO& info) {
    // Both texts pass through this buffer, so it takes the larger of the two sizes.
    CHAR szText[DOS_DATE_TEXT_CHARS > DOS_TIME_TEXT_CHARS ? DOS_DATE_TEXT_CHARS : DOS_TIME_TEXT_CHARS];
    FormatDosDateText(info.wDate, szText);
    SetDlgItemTextA(hDlg, IDC_VIEW_DATE, szText);
    FormatDosTimeText(info.wTime, szText);
    SetDlgItemTextA(hDlg, IDC_VIEW_TIME, szText);
}

}  // namespace

INT_PTR CViewerDialog::Run(HWND hwndParent, const tagCOMP_DISPLAY_INFO& info) {
    m_pInfo = &info;
    INT_PTR nResult = MwDialogBoxParam(QvComp32Instance(), MAKEINTRESOURCEA(m_wTemplateId), hwndParent, DialogProc,
                                       reinterpret_cast<LPARAM>(this));
    // The details belong to the caller and are held only while the dialog runs.
    m_pInfo = nullptr;
    return nResult;
}

CViewerDialog* CViewerDialog::DialogOf(HWND hDlg) {
    return reinterpret_cast<CViewerDialog*>(GetWindowLongPtrA(hDlg, DWLP_USER));
}

void CViewerDialog::Initialise(HWND hDlg) {
    MwCenterWindow(hDlg);
    ShowStamp(hDlg, *m_pInfo);
    Fill(hDlg, *m_pInfo);
}

INT_PTR CALLBACK CViewerDialog::DialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    switch (uMessage) {
    case WM_INITDIALOG:
        // This must come first, as DialogOf reads the object back from this slot.
        SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
        DialogOf(hDlg)->Initialise(hDlg);
        return TRUE;
    case WM_COMMAND:
        // OK and Cancel give the same answer, TRUE.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            MwEndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // The list goes before the viewer's lines its entries point at.
        SendDlgItemMessageA(hDlg, IDC_VIEW_LIST, LB_RESETCONTENT, 0, 0);
        SetWindowLongPtrA(hDlg, DWLP_USER, 0);
        return FALSE;
    default: return FALSE;
    }
}
