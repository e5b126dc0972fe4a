#include "registry_view_dialog.h"

#include "MwCore32.h"
#include "dos_date_time_text.h"
#include "qvcomp32.h"
#include "resource_ids.h"

namespace {

CRegChangeViewer* g_pViewer = nullptr;

void ShowStamp(HWND hDlg, const tagCOMP_DISPLAY_INFO& info) {
    CHAR szText[DOS_DATE_TEXT_CHARS > DOS_TIME_TEXT_CHARS ? DOS_DATE_TEXT_CHARS : DOS_TIME_TEXT_CHARS];
    FormatDosDateText(info.wDate, szText);
    SetDlgItemTextA(hDlg, IDC_VIEW_DATE, szText);
    FormatDosTimeText(info.wTime, szText);
    SetDlgItemTextA(hDlg, IDC_VIEW_TIME, szText);
}

void FillList(HWND hDlg) {
    HWND hList = GetDlgItem(hDlg, IDC_VIEW_LIST);
    SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
    // A walk that fails keeps the lines listed before it.
    g_pViewer->FillList(hList);
    SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
    SendMessageA(hList, LB_SETCURSEL, 0, 0);
    SendMessageA(hList, LB_SETCARETINDEX, 0, 0);
}

INT_PTR CALLBACK RegistryViewDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    switch (uMessage) {
    case WM_INITDIALOG: {
        MwCenterWindow(hDlg);
        ShowStamp(hDlg, *reinterpret_cast<const tagCOMP_DISPLAY_INFO*>(lParam));
        FillList(hDlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            MwEndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // The list's entries point into the viewer's pool, which outlives the dialog.
        SendDlgItemMessageA(hDlg, IDC_VIEW_LIST, LB_RESETCONTENT, 0, 0);
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

INT_PTR RunRegistryViewDialog(HWND hwndParent, const tagCOMP_DISPLAY_INFO* pInfo, CRegChangeViewer* pViewer) {
    g_pViewer = pViewer;
    INT_PTR nResult = MwDialogBoxParam(QvComp32Instance(), MAKEINTRESOURCEA(IDD_VIEW_REGISTRY), hwndParent,
                                       RegistryViewDialogProc, reinterpret_cast<LPARAM>(pInfo));
    g_pViewer = nullptr;
    return nResult;
}
