#include "text_view_dialog.h"

#include <vector>

#include "resource_ids.h"
#include "text_comparison.h"
#include "viewer_dialog.h"

namespace {

class CTextViewDialog final : public CViewerDialog {
public:
    CTextViewDialog() : CViewerDialog(IDD_VIEW_TEXT) {}

private:
    void Fill(HWND hDlg, const tagCOMP_DISPLAY_INFO& info) override {
        FillList(hDlg, info);
        ShowCaption(hDlg, info);
    }

    void FillList(HWND hDlg, const tagCOMP_DISPLAY_INFO& info) {
        HWND hList = GetDlgItem(hDlg, IDC_VIEW_LIST);
        SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        // A comparison that fails leaves the list empty and the dialog open.
        if (info.szCurrentFile[0])
            CompareTextFiles(info.szBackupCopy, info.szCurrentFile, m_lines);
        else
            ListTextFileLines(info.szBackupCopy, m_lines);
        for (TEXT_COMPARE_LINE& line : m_lines)
            if (SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&line)) < 0) break;
        SendMessageA(hList, LB_SETCURSEL, 0, 0);
        SendMessageA(hList, LB_SETCARETINDEX, 0, 0);
        SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hList, nullptr, TRUE);
    }

    // The template's caption, "View - %s", filled with the component's name.
    static void ShowCaption(HWND hDlg, const tagCOMP_DISPLAY_INFO& info) {
        CHAR szTemplate[64];
        CHAR szCaption[sizeof szTemplate + COMP_DISPLAY_NAME_CHARS];
        GetWindowTextA(hDlg, szTemplate, sizeof szTemplate);
        wsprintfA(szCaption, szTemplate, info.szName);
        SetWindowTextA(hDlg, szCaption);
    }

    // The list's items: each list entry's data points at one of these lines.
    std::vector<TEXT_COMPARE_LINE> m_lines;
};

}  // namespace

INT_PTR RunTextViewDialog(HWND hwndParent, const tagCOMP_DISPLAY_INFO* pInfo) {
    return CTextViewDialog().Run(hwndParent, *pInfo);
}
