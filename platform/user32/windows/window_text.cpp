// Window text: a window of this process is asked with WM_GETTEXT / WM_SETTEXT; the title
// of another process's window is read from the machine's window table.
#include <win32/kernel.h>
#include "kernel32/text/text.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

using namespace w95::user;

extern "C" BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!LocalWindow(hWnd)) {
        // The table is consulted only to choose the error: a window of another process exists but
        // may not be changed from here, while an unknown handle is invalid.
        SetLastError(RemoteWindow(hWnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return static_cast<BOOL>(SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")));
}

extern "C" int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0) return 0;
    // Terminated before anything can fail, so the caller has an empty string even when the handle
    // turns out to be invalid.
    lpString[0] = '\0';
    if (LocalWindow(hWnd))
        return static_cast<int>(
            SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
    std::optional<WindowRecord> record = RemoteWindow(hWnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    w95::CopyToBuffer(record->title, lpString, static_cast<size_t>(nMaxCount));
    // Counted in the buffer instead of taken from the record, since a title longer than nMaxCount
    // allows cannot arrive whole.
    return lstrlenA(lpString);
}

extern "C" int WINAPI GetWindowTextLengthA(HWND hWnd) {
    if (LocalWindow(hWnd)) return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
    std::optional<WindowRecord> record = RemoteWindow(hWnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The full length of the title in the record; no message is sent to the owning process.
    return static_cast<int>(record->title.size());
}
