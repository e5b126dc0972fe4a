// The "Button" class: push buttons, check boxes, radio buttons and group boxes. A click
// (mouse, space bar or BM_CLICK) toggles the automatic kinds and tells the parent
// BN_CLICKED; the others leave their state to the parent.
#include <win32/dialogs.h>

#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_groups.h"

namespace w95::user {
namespace {

// One per button window, made by ControlState on the first message; the constructor takes the
// window only because ControlState passes it. A press by mouse and one by space bar share the
// pushed flag.
struct ButtonState : ControlStateBase {
    explicit ButtonState(HWND) {}
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
};

DWORD KindOf(HWND button) {
    return StyleOf(button) & BS_TYPEMASK;
}

bool IsCheckable(DWORD kind) {
    switch (kind) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE: return true;
    default: return false;
    }
}

// Worked out from the current style, so the answer follows a BM_SETSTYLE. Click uses it to
// recognise radio buttons, and dialog creation to recognise the default push button.
LRESULT DialogCodeOf(DWORD kind) {
    switch (kind) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// The check changes before the parent is told, because NotifyParent waits for the parent's
// handler, which may read the new state at once.
void Click(HWND button, ButtonState& state) {
    DWORD kind = KindOf(button);
    if (kind == BS_GROUPBOX || !IsWindowEnabled(button)) return;
    if (kind == BS_AUTOCHECKBOX) state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    // Steps through unchecked (0), checked (1) and indeterminate (2), then back to 0.
    if (kind == BS_AUTO3STATE) state.check = (state.check + 1) % 3;
    if (kind == BS_AUTORADIOBUTTON) {
        // The type bits mean something else in other window classes, so a sibling must first say
        // through its dialog code that it is a radio button. Only automatic ones are cleared;
        // plain radio buttons in the group stay as they are.
        for (HWND other : GroupOf(button))
            if (other != button && (SendMessageA(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
                (StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
        state.check = BST_CHECKED;
    }
    NotifyParent(button, BN_CLICKED);
}

bool PointInside(HWND window, LPARAM point) {
    RECT client;
    GetClientRect(window, &client);
    // The halves are signed: 0xFFFF is -1, a point just left of or above the client area, not
    // 65535.
    POINT at = {static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))};
    return PtInRect(&client, at);
}

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    // This shared pointer keeps the state alive for the whole call, even if the parent destroys
    // the button while handling a notification.
    std::shared_ptr<ButtonState> state = ControlState<ButtonState>(button);
    DWORD kind = KindOf(button);
    switch (message) {
    case WM_GETDLGCODE: return DialogCodeOf(kind);
    case BM_GETCHECK: return IsCheckable(kind) ? state->check : BST_UNCHECKED;
    case BM_SETCHECK:
        // Indeterminate is taken only by the three-state kinds. On a two-state check box the value
        // 2 is merely non-zero and so means checked. The parent is not notified.
        if (IsCheckable(kind))
            state->check = wParam == BST_INDETERMINATE && (kind == BS_3STATE || kind == BS_AUTO3STATE)
                               ? BST_INDETERMINATE
                           : wParam ? BST_CHECKED
                                    : BST_UNCHECKED;
        return 0;
    case BM_GETSTATE:
        // The parts are separate bits: checked (1), pushed (4) and focused (8) together give 13.
        return (IsCheckable(kind) ? state->check : 0) | (state->pushed ? BST_PUSHED : 0) |
               (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: state->pushed = wParam != 0; return 0;
    case BM_SETSTYLE:
        // Only the kind changes: the dialog manager swaps the default-button look.
        SetWindowLongA(button, GWL_STYLE,
                       static_cast<LONG_PTR>((StyleOf(button) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (LOWORD(lParam)) InvalidateRect(button, nullptr, TRUE);
        return 0;
    case BM_CLICK: Click(button, *state); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The parent hears of the double click first, then the message is handled as a normal
        // press. Windows sends it in place of the second button-down, so without this a quick
        // second click on a check box would be lost.
        if (message == WM_LBUTTONDBLCLK &&
            (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON || kind == BS_OWNERDRAW))
            NotifyParent(button, BN_DOUBLECLICKED);
        if (kind != BS_GROUPBOX) {
            state->pushed = true;
            SetFocus(button);
        }
        return 0;
    case WM_LBUTTONUP:
        // A click needs a press that began on this button and a release inside it. The flag is
        // cleared before Click, so a parent asking for the state during BN_CLICKED no longer sees
        // the button pushed.
        if (state->pushed) {
            state->pushed = false;
            if (PointInside(button, lParam)) Click(button, *state);
        }
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat only sets the flag again; the single click comes with the key's release.
        if (wParam == VK_SPACE) state->pushed = true;
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->pushed) {
            state->pushed = false;
            Click(button, *state);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state->focused = message == WM_SETFOCUS;
        // Losing the focus cancels a press in progress, so the later release does not click.
        if (!state->focused) state->pushed = false;
        if (StyleOf(button) & BS_NOTIFY) NotifyParent(button, state->focused ? BN_SETFOCUS : BN_KILLFOCUS);
        return 0;
    default: return DefWindowProcA(button, message, wParam, lParam);
    }
}

ui::ControlRole RoleOf(DWORD kind) {
    switch (kind) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return ui::ControlRole::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ui::ControlRole::RadioButton;
    case BS_GROUPBOX: return ui::ControlRole::GroupBox;
    default: return ui::ControlRole::PushButton;
    }
}

ui::CheckMark MarkOf(UINT check) {
    return check == BST_CHECKED         ? ui::CheckMark::Checked
           : check == BST_INDETERMINATE ? ui::CheckMark::Indeterminate
                                        : ui::CheckMark::Unchecked;
}

// Every kind but the group box is clicked; the checkable ones show their mark.
class ButtonDescription : public ControlDescription {
public:
    ui::ControlView View(HWND button) const override {
        ui::ControlView view;
        DWORD kind = KindOf(button);
        view.role = RoleOf(kind);
        view.text = TextOf(button);
        // Asked by message, so a subclassed button can give its own answer.
        if (IsCheckable(kind)) view.check = MarkOf(static_cast<UINT>(SendMessageA(button, BM_GETCHECK, 0, 0)));
        view.clickable = kind != BS_GROUPBOX;
        return view;
    }
    bool Click(HWND button) const override {
        // Takes the same path as a program's BM_CLICK, so a disabled button or a group box ignores
        // it.
        SendMessageA(button, BM_CLICK, 0, 0);
        return true;
    }
};

const ButtonDescription kDescription;
// Runs during static initialisation. The description must stay declared above it, since objects in
// one file are initialised in order and the registration passes on its address.
const bool kRegistered = RegisterControlClass("Button", ButtonProc, kDescription);

}  // namespace
}  // namespace w95::user
