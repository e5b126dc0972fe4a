// Notices: a small modeless window that tells the user something while the program goes
// on (a restart on its way), closed by the program. It is a modeless dialog built in
// memory, so that the UI backend notes it like every window a person would see.
#include <iterator>

#include <win32/dialogs.h>
#include <win32/kernel.h>

#include "MwCore32.h"
#include "string_rows.h"

namespace {

// Marks the windows MwCloseNotice may destroy.
constexpr const char* kNoticeProperty = "MwCoreNotice";
constexpr int kNoticeTextId = 1000;

INT_PTR CALLBACK NoticeProc(HWND hwnd, UINT uMsg, WPARAM, LPARAM) {
    if (uMsg != WM_INITDIALOG) return FALSE;
    SetPropA(hwnd, kNoticeProperty, reinterpret_cast<HANDLE>(1));
    MwCenterWindow(hwnd);
    return TRUE;
}

}  // namespace

extern "C" HWND WINAPI MwShowNotice(HWND hwndOwner, HINSTANCE hModule, UINT uTextRow) {
    StringRow text;
    if (!text.Load(hModule, uTextRow)) return nullptr;
    const W95_DLGITEM items[] = {
        {text.Text(), kNoticeTextId, "Static", WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 8, 8, 204, 32},
    };
    const W95_DLGTEMPLATE notice = {0,
                                    0,
                                    220,
                                    48,
                                    WS_POPUP | WS_BORDER | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME,
                                    "",
                                    8,
                                    "MS Sans Serif",
                                    items,
                                    static_cast<WORD>(std::size(items))};
    return CreateDialogIndirectParamA(GetModuleHandleA("MWCORE32.DLL"), &notice, hwndOwner, NoticeProc, 0);
}

extern "C" int WINAPI MwCloseNotice(HWND hwndNotice) {
    if (!hwndNotice || !IsWindow(hwndNotice) || !GetPropA(hwndNotice, kNoticeProperty)) return 0;
    RemovePropA(hwndNotice, kNoticeProperty);
    return DestroyWindow(hwndNotice) ? 1 : 0;
}
