/*
 * Shows a failure code in a modal dialog. ShowFatalErrorDialog hands the module and code to the
 * dialog procedure as the creation parameter; the procedure centres the window, fills in the text
 * and ends the dialog on OK or Cancel.
 */
#include <win32/win32.h>

#include "error_display.h"
#include "error_text.h"
#include "resource_ids.h"

struct FATAL_ERROR {
    HINSTANCE hInstance;
    DWORD dwCode;
};

static void CentreOnDesktop(HWND hDlg) {
    RECT dialog;
    RECT desktop;
    GetWindowRect(hDlg, &dialog);
    GetWindowRect(GetDesktopWindow(), &desktop);
    // Half of the spare width goes to the left: a 300-pixel dialog on a 1024-pixel desktop starts
    // at 362.
    int x = desktop.left + ((desktop.right - desktop.left) - (dialog.right - dialog.left)) / 2;
    int y = desktop.top + ((desktop.bottom - desktop.top) - (dialog.bottom - dialog.top)) / 2;
    SetWindowPos(hDlg, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE);
}

static INT_PTR CALLBACK FatalErrorDialogProc(HWND hDlg, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    switch (uMessage) {
    case WM_INITDIALOG: {
        CentreOnDesktop(hDlg);
        const FATAL_ERROR* pError = reinterpret_cast<const FATAL_ERROR*>(lParam);
        char szText[ERROR_TEXT_CHARS];
        FormatErrorText(pError->hInstance, pError->dwCode, IDS_SNAPSHOT_ERROR, szText);
        SetDlgItemTextA(hDlg, IDC_FATAL_ERROR_TEXT, szText);
        return TRUE;
    }
    case WM_COMMAND:
        // Escape and the close box arrive as IDCANCEL, although the template has only an OK
        // button.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

void ShowFatalErrorDialog(HINSTANCE hInstance, DWORD dwCode) {
    // The local may be passed by address because DialogBoxParamA returns only after the dialog has
    // ended.
    FATAL_ERROR error{hInstance, dwCode};
    DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_FATAL_ERROR), nullptr, FatalErrorDialogProc,
                    reinterpret_cast<LPARAM>(&error));
}
