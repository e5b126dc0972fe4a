#include "text_view_dialog.h"

#include <vector>

#include "MwCore32.h"
#include "dos_date_time_text.h"
#include "qvcomp32.h"
#include "resource_ids.h"
#include "text_comparison.h"

namespace {

// The list's items: each list entry's data points at one of these lines, which the
// dialog owns until it is destroyed.
struct TextViewState {
    std::vector<TEXT_COMPARE_LINE> lines;
};

TextViewState* StateOf(HWND hDlg) {
    return reinterpret_cast<TextViewState*>(GetWindowLongPtrA(hDlg, DWLP_USER));
}

void FillList(HWND hDlg, TextViewState& state, const tagCOMP_DISPLAY_INFO& info) {
    HWND hList = GetDlgItem(hDlg, IDC_VIEW_LIST);
    SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
    // A comparison that fails leaves the list empty and the dialog open.
    if (info.szCurrentFile[0])
        CompareTextFiles(info.szBackupCopy, info.szCurrentFile, state.lines);
    else
        ListTextFileLines(info.szBackupCopy, state.lines);
    for (TEXT_COMPARE_LINE& line : state.lines)
        if (SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&line)) < 0) break;
    SendMessageA(hList, LB_SETCURSEL, 0, 0);
    SendMessageA(hList, LB_SETCARETINDEX, 0, 0);
    SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hList, nullptr, TRUE);
}

void ShowStamp(HWND hDlg, const tagCOMP_DISPLAY_INFO& info) {
    CHAR szText[DOS_DATE_TEXT_CHARS > DOS_TIME_TEXT_CHARS ? DOS_DATE_TEXT_CHARS : DOS_TIME_TEXT_CHARS];
    FormatDosDateText(info.wDate, szText);
    SetDlgItemTextA(hDlg, IDC_VIEW_DATE, szText);
    FormatDosTimeText(info.wTime, szText);
    SetDlgItemTextA(hDlg, IDC_VIEW_TIME, szText);
}

// The template's caption, "View - %s", filled with the component's name.
void ShowCaption(HWND hDlg, const tagCOMP_DISPLAY_INFO& info) {
    CHAR szTemplate[64];
    CHAR szCaption[sizeof szTemplate + COMP_DISPLAY_NAME_CHARS];
    GetWindowTextA(hDlg, szTemplate, sizeof szTemplate);
    wsprintfA(szCaption, szTemplate, info.szName);
    SetWindowTextA(hDlg, szCaption);
}

INT_PTR CALLBACK TextViewDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    switch (uMessage) {
    case WM_INITDIALOG: {
        const auto* pInfo = reinterpret_cast<const tagCOMP_DISPLAY_INFO*>(lParam);
        auto* pState = new TextViewState;
        SetWindowLongPtrA(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(pState));
        MwCenterWindow(hDlg);
        FillList(hDlg, *pState, *pInfo);
        ShowStamp(hDlg, *pInfo);
        ShowCaption(hDlg, *pInfo);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            MwEndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // The list goes before the lines its entries point at.
        SendDlgItemMessageA(hDlg, IDC_VIEW_LIST, LB_RESETCONTENT, 0, 0);
        delete StateOf(hDlg);
        SetWindowLongPtrA(hDlg, DWLP_USER, 0);
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

INT_PTR RunTextViewDialog(HWND hwndParent, const tagCOMP_DISPLAY_INFO* pInfo) {
    return MwDialogBoxParam(QvComp32Instance(), MAKEINTRESOURCEA(IDD_VIEW_TEXT), hwndParent, TextViewDialogProc,
                            reinterpret_cast<LPARAM>(pInfo));
}
