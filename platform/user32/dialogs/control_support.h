// What the standard controls share: their registration as system classes, their state
// attached to the window, and the notifications they send their parent.
#pragma once
#include <memory>
#include <string>

#include <win32/dialogs.h>
#include "user32/windows/control_description.h"
#include "user32/windows/window_internal.h"

namespace w95::user {

// Registers one of Windows' own control classes, seen by every module, its windows
// described to the UI by `description`.
bool RegisterControlClass(const char* name, WNDPROC procedure, const ControlDescription& description);

// Every state a control or dialog of this folder attaches to its window derives from
// this, so that the kind of state a window carries can be checked.
struct ControlStateBase {
    virtual ~ControlStateBase() = default;
};

// The window's state of that kind, or null.
template <class State>
std::shared_ptr<State> FindControlState(HWND window) {
    return std::dynamic_pointer_cast<State>(std::static_pointer_cast<ControlStateBase>(WindowState(window)));
}

// The control's state, made from its window on first use (a control subclassed before
// its creation message still gets one).
template <class State>
std::shared_ptr<State> ControlState(HWND window) {
    std::shared_ptr<State> state = FindControlState<State>(window);
    if (!state) {
        state = std::make_shared<State>(window);
        AttachWindowState(window, std::static_pointer_cast<ControlStateBase>(state));
    }
    return state;
}

DWORD StyleOf(HWND window);
bool HasStyle(HWND window, DWORD style);

// WM_COMMAND to the control's parent with its id and the notification code.
void NotifyParent(HWND control, WORD code);

// The text a window shows, through WM_GETTEXT as any program would read it.
std::string TextOf(HWND window);

// The name of the window's class (GetClassNameA).
std::string ClassNameOf(HWND window);

// Whether a shift or control key is held now (GetKeyState).
bool KeyHeld(int virtualKey);

}  // namespace w95::user
