#include "user32/dialogs/window_dialog_driver.h"

#include "kernel32/text/text.h"
#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_focus.h"
#include "user32/dialogs/dialog_groups.h"

namespace w95::user {

// A window that keeps posting to itself would otherwise hold the headless run forever.
static constexpr int kMostMessagesAtOnce = 1000;

ui::ControlKind ControlKindOf(HWND control) {
    char className[64] = "";
    GetClassNameA(control, className, sizeof className);
    if (EqualsNoCase(className, "Static")) return ui::ControlKind::Text;
    if (EqualsNoCase(className, "Edit")) return ui::ControlKind::Edit;
    if (EqualsNoCase(className, "ListBox")) return ui::ControlKind::ListBox;
    if (!EqualsNoCase(className, "Button")) return ui::ControlKind::Other;
    switch (StyleOf(control) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return ui::ControlKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ui::ControlKind::RadioButton;
    case BS_GROUPBOX: return ui::ControlKind::GroupBox;
    default: return ui::ControlKind::PushButton;
    }
}

static bool IsButtonKind(ui::ControlKind kind) {
    return kind == ui::ControlKind::PushButton || kind == ui::ControlKind::CheckBox ||
           kind == ui::ControlKind::RadioButton;
}

WindowDialogDriver::WindowDialogDriver(HWND dialog) : m_dialog(dialog), m_state(DialogStateOf(dialog)) {
}

int WindowDialogDriver::TemplateId() const {
    return m_state ? m_state->templateId : 0;
}

std::string WindowDialogDriver::Caption() const {
    return IsWindow(m_dialog) ? TextOf(m_dialog) : std::string();
}

std::vector<ui::DialogControl> WindowDialogDriver::VisibleControls() const {
    std::vector<ui::DialogControl> controls;
    if (!IsWindow(m_dialog)) return controls;
    for (HWND child : ChildrenOf(m_dialog)) {
        if (!IsWindowVisible(child)) continue;
        ui::ControlKind kind = ControlKindOf(child);
        bool checkable = kind == ui::ControlKind::CheckBox || kind == ui::ControlKind::RadioButton;
        controls.push_back({static_cast<int>(static_cast<WORD>(GetDlgCtrlID(child))), kind, TextOf(child),
                            IsWindowEnabled(child) != FALSE,
                            checkable && SendMessageA(child, BM_GETCHECK, 0, 0) == BST_CHECKED});
    }
    return controls;
}

int WindowDialogDriver::DefaultButtonId() const {
    LRESULT defaultId = IsWindow(m_dialog) ? SendMessageA(m_dialog, DM_GETDEFID, 0, 0) : 0;
    return HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
}

HWND WindowDialogDriver::UsableControl(int id) const {
    HWND control = IsWindow(m_dialog) ? GetDlgItem(m_dialog, id) : nullptr;
    return control && CanTakeInput(control) ? control : nullptr;
}

bool WindowDialogDriver::SetText(int id, const std::string& text) {
    HWND edit = UsableControl(id);
    if (!edit || ControlKindOf(edit) != ui::ControlKind::Edit || (StyleOf(edit) & ES_READONLY)) return false;
    // As a person would: into the box, over what is there.
    FocusDialogControl(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    ProcessPending();
    return true;
}

bool WindowDialogDriver::SetCheck(int id, bool checked) {
    HWND box = UsableControl(id);
    ui::ControlKind kind = box ? ControlKindOf(box) : ui::ControlKind::Other;
    if (kind != ui::ControlKind::CheckBox && kind != ui::ControlKind::RadioButton) return false;
    WPARAM wanted = checked ? BST_CHECKED : BST_UNCHECKED;
    if (static_cast<WPARAM>(SendMessageA(box, BM_GETCHECK, 0, 0)) == wanted) return true;
    SendMessageA(box, BM_CLICK, 0, 0);
    ProcessPending();
    // A box that the dialog does not toggle, or a radio button clicked off, stays as it was.
    return IsWindow(box) && static_cast<WPARAM>(SendMessageA(box, BM_GETCHECK, 0, 0)) == wanted;
}

bool WindowDialogDriver::SelectItem(int id, const std::string& item) {
    HWND list = UsableControl(id);
    if (!list || ControlKindOf(list) != ui::ControlKind::ListBox) return false;
    LRESULT index =
        SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
    if (index == LB_ERR) return false;
    if (StyleOf(list) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        SendMessageA(list, LB_SETSEL, TRUE, index);
    } else {
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    if (StyleOf(list) & LBS_NOTIFY)
        SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    ProcessPending();
    return true;
}

bool WindowDialogDriver::Press(int id) {
    if (!IsWindow(m_dialog)) return false;
    HWND control = GetDlgItem(m_dialog, id);
    if (control) {
        if (!CanTakeInput(control)) return false;
        if (IsButtonKind(ControlKindOf(control)))
            SendMessageA(control, BM_CLICK, 0, 0);
        else
            SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    } else if (id == IDOK || id == IDCANCEL) {
        // Enter and Esc give these commands even without such a button.
        SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    } else {
        return false;
    }
    ProcessPending();
    return true;
}

bool WindowDialogDriver::Ended() const {
    return !m_state || m_state->ended || !IsWindow(m_dialog);
}

INT_PTR WindowDialogDriver::Result() const {
    return m_state ? m_state->result : -1;
}

void WindowDialogDriver::ForceEnd(INT_PTR result) {
    EndDialog(m_dialog, result);
}

void WindowDialogDriver::ProcessPending() {
    MSG message;
    for (int taken = 0; taken < kMostMessagesAtOnce && !Ended() && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
         ++taken) {
        if (message.message == WM_QUIT) {
            // Left for the program's own loop once the dialog is gone.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (!IsDialogMessageA(m_dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace w95::user
