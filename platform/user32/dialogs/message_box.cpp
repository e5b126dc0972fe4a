// MessageBoxA: the box's caption, text, icon and buttons go to the UI backend, which
// shows it and answers the button chosen.
#include <win32/dialogs.h>
#include <win32/kernel.h>

#include "user32/ui/ui_backend.h"

namespace w95::user {

static bool ButtonsOf(UINT type, std::vector<ui::ButtonChoice>& buttons) {
    static const ui::ButtonChoice kOk{IDOK, "OK"}, kCancel{IDCANCEL, "Cancel"}, kAbort{IDABORT, "&Abort"},
        kRetry{IDRETRY, "&Retry"}, kIgnore{IDIGNORE, "&Ignore"}, kYes{IDYES, "&Yes"}, kNo{IDNO, "&No"};
    switch (type & MB_TYPEMASK) {
    case MB_OK: buttons = {kOk}; return true;
    case MB_OKCANCEL: buttons = {kOk, kCancel}; return true;
    case MB_ABORTRETRYIGNORE: buttons = {kAbort, kRetry, kIgnore}; return true;
    case MB_YESNOCANCEL: buttons = {kYes, kNo, kCancel}; return true;
    case MB_YESNO: buttons = {kYes, kNo}; return true;
    case MB_RETRYCANCEL: buttons = {kRetry, kCancel}; return true;
    default: return false;
    }
}

static const char* IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "warning";
    case MB_ICONASTERISK: return "information";
    default: return "";
    }
}

}  // namespace w95::user

using namespace w95::user;

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    if (hWnd && !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    w95::ui::MessageBoxRequest request;
    if (!ButtonsOf(uType, request.buttons)) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    request.caption = lpCaption ? lpCaption : "Error";
    request.text = lpText ? lpText : "";
    request.icon = IconOf(uType);
    // A default beyond the buttons falls back to the first, as on Windows.
    size_t defaultButton = (uType & MB_DEFMASK) >> 8;
    request.defaultButton = defaultButton < request.buttons.size() ? defaultButton : 0;
    return w95::ui::CurrentBackend().ShowMessageBox(request);
}

// There is no speaker: a beep is only a success.
extern "C" BOOL WINAPI MessageBeep(UINT) {
    return TRUE;
}
