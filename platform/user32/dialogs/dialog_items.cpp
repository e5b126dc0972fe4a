// The dialog item functions: a control found by its id among the dialog's children,
// then the message that does the work.
#include <cstdio>
#include <cstdlib>

#include <win32/dialogs.h>
#include <win32/kernel.h>

#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_groups.h"

using namespace w95::user;

extern "C" HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Ids are compared as 16 bits, so -1 finds a control created with 65535. When several children
    // share an id, the first one wins.
    WORD wanted = static_cast<WORD>(nIDDlgItem);
    for (HWND child : ChildrenOf(hDlg))
        if (static_cast<WORD>(GetDlgCtrlID(child)) == wanted) return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

extern "C" LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    // A missing control gives 0, which the caller cannot tell from a control that answered 0; the
    // last error is set by GetDlgItem.
    return control ? SendMessageA(control, Msg, wParam, lParam) : 0;
}

extern "C" BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    return control && SetWindowTextA(control, lpString);
}

extern "C" UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    if (!control) {
        // Leaves an empty string when the control is missing. GetDlgItemInt depends on this, since
        // it parses its buffer without checking the result.
        if (lpString && cchMax > 0) lpString[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, lpString, cchMax));
}

extern "C" BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
    // Large enough for the longest result, "-2147483648", which takes 12 bytes with its zero.
    char text[16];
    // The same bits print differently: 0xFFFFFFFF is "-1" when signed and "4294967295" when not.
    if (bSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
    else
        std::snprintf(text, sizeof text, "%u", uValue);
    return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

// As Windows reads it: blanks, an optional minus when signed, then digits only.
extern "C" UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
    char text[64];
    // Set first, so that each early return reports failure. Through this flag the caller can tell
    // a real 0 from a failed reading.
    if (lpTranslated) *lpTranslated = FALSE;
    GetDlgItemTextA(hDlg, nIDDlgItem, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    // When unsigned, the minus is not skipped and fails the digit test below.
    bool negative = bSigned && *p == '-';
    if (negative) ++p;
    if (*p < '0' || *p > '9') return 0;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Tested after each digit, so a long row of digits stops here before it can overflow the
        // 64-bit value. The signed limit is one above the largest int, to let -2147483648 through.
        if (value > (bSigned ? 0x80000000LL : 0xFFFFFFFFLL)) return 0;
    }
    while (*p == ' ' || *p == '\t') ++p;
    // "12 " is accepted but "12a" is not. A signed "2147483648" passes the loop and is refused
    // here, as only the negative form fits.
    if (*p || (bSigned && !negative && value > 0x7FFFFFFFLL)) return 0;
    if (lpTranslated) *lpTranslated = TRUE;
    return static_cast<UINT>(negative ? -value : value);
}

extern "C" BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    HWND button = GetDlgItem(hDlg, nIDButton);
    if (!button) return FALSE;
    SendMessageA(button, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

extern "C" UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    // A missing button reads as 0, the same as BST_UNCHECKED.
    return static_cast<UINT>(SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

extern "C" BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes by the range of ids, not by WS_GROUP, and sends to each child in it whatever its class.
    // If nIDCheckButton lies outside the range, the buttons inside are all cleared.
    for (HWND child : ChildrenOf(hDlg)) {
        int id = static_cast<WORD>(GetDlgCtrlID(child));
        if (id >= nIDFirstButton && id <= nIDLastButton)
            SendMessageA(child, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}
