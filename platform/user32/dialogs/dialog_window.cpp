// The dialog class "#32770" and its window procedure DefDlgProcA: the dialog
// procedure in DWLP_DLGPROC sees every message first; what it leaves goes to the
// dialog manager's defaults (closing as Cancel, the default button, the focus).
#include <win32/dialogs.h>
#include <win32/kernel.h>

#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_focus.h"
#include "user32/dialogs/dialog_state.h"

namespace w95::user {
namespace {

constexpr UINT kCompareItem = 0x0039;
constexpr UINT kVKeyToItem = 0x002E;
constexpr UINT kCharToItem = 0x002F;
constexpr UINT kQueryDragIcon = 0x0037;
constexpr UINT kCtlColorFirst = 0x0132;
constexpr UINT kCtlColorLast = 0x0138;

// Messages whose answer is the dialog procedure's own return value; for every other
// message a procedure that handles it answers through DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    return message == WM_INITDIALOG || message == kCompareItem || message == kVKeyToItem || message == kCharToItem ||
           message == kQueryDragIcon || (message >= kCtlColorFirst && message <= kCtlColorLast);
}

void SetDefaultButton(HWND dialog, DialogState& state, int id) {
    if (HWND old = state.defaultId ? GetDlgItem(dialog, state.defaultId) : nullptr)
        if (SendMessageA(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (HWND button = GetDlgItem(dialog, id))
        if (SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)
            SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    state.defaultId = id;
}

void MoveFocus(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    if (target) FocusDialogControl(target);
}

// The dialog gets the focus back: to the control that had it when the dialog lost it,
// or else to the first tab stop. A control that has it already keeps it.
void RestoreFocus(HWND dialog, DialogState& state) {
    if (IsChild(dialog, GetFocus())) return;
    HWND target = state.savedFocus && IsChild(dialog, state.savedFocus) ? state.savedFocus
                                                                        : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target) SetFocus(target);
}

LRESULT DefaultProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<DialogState> state = ControlState<DialogState>(dialog);
    switch (message) {
    case WM_CLOSE: {
        // Closing is cancelling, unless Cancel is there and disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID: return state->defaultId ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID: SetDefaultButton(dialog, *state, static_cast<int>(LOWORD(wParam))); return TRUE;
    case WM_NEXTDLGCTL: MoveFocus(dialog, wParam, lParam); return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, *state); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus)) state->savedFocus = focus;
        } else {
            RestoreFocus(dialog, *state);
        }
        return 0;
    default: return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

bool RegisterDialogClass() {
    WNDCLASSEXA dialogClass{};
    dialogClass.cbSize = sizeof dialogClass;
    dialogClass.style = CS_DBLCLKS | CS_SAVEBITS;
    dialogClass.lpfnWndProc = DefDlgProcA;
    dialogClass.cbWndExtra = DLGWINDOWEXTRA;
    dialogClass.lpszClassName = "#32770";
    return RegisterSystemClass(dialogClass);
}

const bool kRegistered = RegisterDialogClass();

}  // namespace

void FocusDialogControl(HWND control) {
    SetFocus(control);
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

}  // namespace w95::user

using namespace w95::user;

extern "C" LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
    INT_PTR handled = procedure ? procedure(hDlg, Msg, wParam, lParam) : FALSE;
    if (!IsWindow(hDlg)) return AnswersDirectly(Msg) ? handled : 0;
    if (handled) return AnswersDirectly(Msg) ? handled : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    return DefaultProcessing(hDlg, Msg, wParam, lParam);
}

extern "C" BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    std::shared_ptr<DialogState> state = DialogStateOf(hDlg);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = nResult;
    // The modal loop hides and destroys a modal dialog once it sees the end.
    if (!state->modal) ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}
