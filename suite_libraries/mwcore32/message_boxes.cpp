// Message boxes of the suite: the box with a parameter block and the box of two
// string-table rows. Both are MessageBoxA, which the UI backend shows and answers.
#include <cstring>

#include <win32/dialogs.h>
#include <win32/kernel.h>

#include "MwCore32.h"
#include "string_rows.h"

namespace {

UINT IconOfKind(WORD wKind) {
    switch (wKind) {
    case MW_BOX_KIND_INFORMATION: return MB_ICONINFORMATION;
    case MW_BOX_KIND_CONFIRMATION: return MB_ICONQUESTION;
    case MW_BOX_KIND_WARNING: return MB_ICONEXCLAMATION;
    case MW_BOX_KIND_ERROR: return MB_ICONSTOP;
    default: return 0;
    }
}

// A Cancel button is offered when the button list names one, or, without a list, when
// the block asks for two buttons. A box has no "Proceed" button: OK stands for it.
UINT ButtonsOf(const MWMSGBOXPARAMS& params) {
    bool withCancel =
        params.lpszButtons ? std::strstr(params.lpszButtons, "GTMB_CANCEL") != nullptr : params.wButtonCount >= 2;
    return withCancel ? MB_OKCANCEL : MB_OK;
}

}  // namespace

extern "C" int WINAPI MwSuiteMessageBox(HWND hwndOwner, DWORD, HINSTANCE hModule, LPCSTR lpszText, LPCSTR lpszCaption,
                                        const MWMSGBOXPARAMS* lpParams) {
    StringRow caption;
    if (lpszCaption && IS_INTRESOURCE(lpszCaption)) {
        if (!caption.Load(hModule, LOWORD(lpszCaption))) return 0;
        lpszCaption = caption.Text();
    }
    UINT style = lpParams ? IconOfKind(lpParams->wKind) | ButtonsOf(*lpParams) : MB_OK;
    return MessageBoxA(hwndOwner, lpszText ? lpszText : "", lpszCaption, style);
}

extern "C" int WINAPI MwStringMessageBox(HWND hwndOwner, HINSTANCE hModule, UINT uTextRow, UINT uCaptionRow,
                                         UINT uStyle) {
    StringRow text, caption;
    if (!text.Load(hModule, uTextRow) || !caption.Load(hModule, uCaptionRow)) return 0;
    return MessageBoxA(hwndOwner, text.Text(), caption.Text(), uStyle);
}
