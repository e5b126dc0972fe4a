/*
 * Lets a UI backend read and operate a live dialog. The actions on controls go to WindowControls,
 * which calls back into ProcessPending after each one carried out, so the dialog has handled its
 * posted messages before the next step. The dialog state is fetched once at construction and is
 * still asked for the end and the result when the window no longer exists.
 */
#include "user32/dialogs/window_dialog_driver.h"

#include "user32/dialogs/control_support.h"

namespace w95::user {

// A window that keeps posting to itself would otherwise hold the headless run forever.
static constexpr int kMostMessagesAtOnce = 1000;

// The callback captures `this`, so the driver has to stay at the same address for as long as
// m_controls may call it.
WindowDialogDriver::WindowDialogDriver(HWND dialog)
    : m_dialog(dialog), m_state(DialogStateOf(dialog)), m_controls(dialog, [this] { ProcessPending(); }) {
}

std::string WindowDialogDriver::ClassName() const {
    return ClassNameOf(m_dialog);
}

std::string WindowDialogDriver::Caption() const {
    return IsWindow(m_dialog) ? TextOf(m_dialog) : std::string();
}

std::vector<ui::ControlView> WindowDialogDriver::VisibleControls() const {
    return m_controls.Visible();
}

bool WindowDialogDriver::SetText(int id, const std::string& text) {
    return m_controls.SetText(id, text);
}

bool WindowDialogDriver::SetCheck(int id, bool checked) {
    return m_controls.SetCheck(id, checked);
}

bool WindowDialogDriver::SelectItem(int id, const std::string& item) {
    return m_controls.Select(id, item);
}

bool WindowDialogDriver::Press(int id) {
    if (!IsWindow(m_dialog)) return false;
    // A control that exists decides alone: a disabled OK button makes this false and does not fall
    // through to the bare command below.
    if (m_controls.Find(id)) return m_controls.Press(id);
    // Enter and Esc give these commands even without such a button.
    if (id != IDOK && id != IDCANCEL) return false;
    SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    // This path bypasses WindowControls, so it has to process the posted messages itself.
    ProcessPending();
    return true;
}

int WindowDialogDriver::TemplateId() const {
    return m_state ? m_state->templateId : 0;
}

int WindowDialogDriver::DefaultButtonId() const {
    LRESULT defaultId = IsWindow(m_dialog) ? SendMessageA(m_dialog, DM_GETDEFID, 0, 0) : 0;
    // The high word tells whether the low word holds an id. Without a default button, or once the
    // window is gone, the answer is IDOK.
    return HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
}

bool WindowDialogDriver::Ended() const {
    // A dialog without state counts as ended, so ProcessPending takes nothing from the queue and
    // Result answers -1.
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
    // Ended is asked before PeekMessageA, so no message is removed once the dialog is over. After
    // 1000 messages the rest stay queued for a later call.
    for (int taken = 0; taken < kMostMessagesAtOnce && !Ended() && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
         ++taken) {
        if (message.message == WM_QUIT) {
            // Left for the program's own loop once the dialog is gone.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // IsDialogMessageA dispatches what it handles, so only the messages it declines are
        // translated and dispatched here.
        if (!IsDialogMessageA(m_dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace w95::user
