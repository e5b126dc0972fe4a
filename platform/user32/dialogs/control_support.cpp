/*
 * Small helpers over window messages and styles that the control and dialog code build on: class
 * registration, style tests, notifications and reading text.
 */
#include "user32/dialogs/control_support.h"

#include <vector>

namespace w95::user {

bool RegisterControlClass(const char* name, WNDPROC procedure, const ControlDescription& description) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, which the button procedure handles.
    windowClass.style = CS_DBLCLKS | CS_PARENTDC;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = name;
    return RegisterSystemClass(windowClass, &description);
}

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

bool HasStyle(HWND window, DWORD style) {
    // Every bit of the given style must be set, not just one of them.
    return (StyleOf(window) & style) == style;
}

void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    // Sent, not posted: the parent has finished handling the code when this returns. A control
    // without a parent notifies no one.
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

std::string TextOf(HWND window) {
    int length = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    // One byte more than the length, for the terminating zero. A negative length counts as empty,
    // and the zero fill leaves a valid string if WM_GETTEXT writes nothing.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

std::string ClassNameOf(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool KeyHeld(int virtualKey) {
    // The top bit of the SHORT marks a key that is down, which makes the value negative.
    return GetKeyState(virtualKey) < 0;
}

}  // namespace w95::user
