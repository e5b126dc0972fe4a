// What the dialogs and controls of USER32 need of the window manager beyond the public
// API of <win32/user.h>. Dialogs and controls are ordinary windows: a dialog template's
// controls are made with CreateWindowExA(..., parent, (HMENU)id, ...), and anything a
// control does not handle goes to DefWindowProcA.
#pragma once
#include <memory>
#include <string>

#include <win32/user.h>

namespace w95::user {

class ControlDescription;

// Registers a class every module of the process sees, as Windows' own classes ("BUTTON",
// "EDIT", "#32770", ...), its windows described by `description` when given (see
// control_description.h). Class lookup tries the module's private classes, then the
// CS_GLOBALCLASS ones, then these. Safe to call from a namespace-scope initialiser of
// another translation unit of USER32 (the tables are built on first use). Fails when a
// system class of that name exists already.
bool RegisterSystemClass(const WNDCLASSEXA& windowClass, const ControlDescription* description = nullptr);

// Who hears of every top-level window of this process each time it becomes visible, once
// the window has processed the change: the UI seam, which sets it once.
using ShownWindowListener = void (*)(HWND window);
void ListenForShownWindows(ShownWindowListener listener);

// Per-window state of a control or dialog, owned by the window: it is released after
// the window has processed WM_NCDESTROY. Null when none was attached. Only for windows
// of this process.
void AttachWindowState(HWND window, std::shared_ptr<void> state);
std::shared_ptr<void> WindowState(HWND window);

template <class T>
std::shared_ptr<T> WindowStateAs(HWND window) {
    return std::static_pointer_cast<T>(WindowState(window));
}

// The text DefWindowProcA keeps for a window of this process, read and written without
// sending WM_GETTEXT / WM_SETTEXT (for controls that draw or journal their own text).
std::string StoredWindowText(HWND window);
void StoreWindowText(HWND window, const std::string& text);

// True when the window belongs to the calling thread.
bool IsWindowOfCurrentThread(HWND window);

}  // namespace w95::user
