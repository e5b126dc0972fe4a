// The dialog keyboard: IsDialogMessageA turns Tab, Shift+Tab, the arrows, Enter, Esc
// and mnemonics into focus moves and commands, and dispatches everything else. A
// control keeps the keys its WM_GETDLGCODE asks for.
#include <algorithm>
#include <cctype>

#include <win32/dialogs.h>
#include <win32/kernel.h>

#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_focus.h"
#include "user32/dialogs/dialog_groups.h"

namespace w95::user {
namespace {

// The dialog's direct child that holds `window` (a control inside a control counts as
// the outer one), or null.
HWND ChildOfDialog(HWND dialog, HWND window) {
    while (window && GetParent(window) != dialog) window = GetParent(window);
    return window;
}

// The next window after `from` in `order` (wrapping round, backwards if asked) that
// `accepts`; `from` itself when no other does, null when not even it does.
template <class Accepts>
HWND NextInOrder(const std::vector<HWND>& order, HWND from, bool backwards, Accepts accepts) {
    if (order.empty()) return nullptr;
    auto at = std::find(order.begin(), order.end(), from);
    size_t count = order.size();
    size_t start = at == order.end() ? (backwards ? 0 : count - 1) : static_cast<size_t>(at - order.begin());
    for (size_t step = 1; step <= count; ++step) {
        size_t index = backwards ? (start + count - step) % count : (start + step) % count;
        if (accepts(order[index])) return order[index];
    }
    return nullptr;
}

bool IsTabStop(HWND window) {
    return CanTakeInput(window) && HasStyle(window, WS_TABSTOP);
}

LRESULT DialogCode(HWND control, const MSG* message) {
    return control
               ? SendMessageA(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message))
               : 0;
}

// The character after a single "&" of the text, upper-cased, or 0.
char MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

void SendCommand(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// What a mnemonic does: a label hands the focus to the control after it, a button is
// clicked, anything else takes the focus.
void UseMnemonicTarget(HWND dialog, HWND control) {
    LRESULT code = DialogCode(control, nullptr);
    if (code & DLGC_STATIC) {
        std::vector<HWND> order = ChildrenOf(dialog);
        HWND next = NextInOrder(order, control, false, [](HWND window) {
            return CanTakeInput(window) && !(DialogCode(window, nullptr) & DLGC_STATIC);
        });
        if (next) FocusDialogControl(next);
        return;
    }
    if (code & DLGC_BUTTON) {
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) FocusDialogControl(control);
        SendMessageA(control, BM_CLICK, 0, 0);
        return;
    }
    FocusDialogControl(control);
}

// Looks for the mnemonic from the control after the focus onwards, so that two
// controls with the same letter take turns.
bool UseMnemonic(HWND dialog, char key) {
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    if (!wanted) return false;
    HWND focus = ChildOfDialog(dialog, GetFocus());
    HWND target = NextInOrder(ChildrenOf(dialog), focus, false, [&](HWND window) {
        if (!CanTakeInput(window)) return false;
        LRESULT code = DialogCode(window, nullptr);
        if ((code & DLGC_WANTCHARS) || ((code & DLGC_STATIC) && HasStyle(window, SS_NOPREFIX))) return false;
        return MnemonicOf(TextOf(window)) == wanted;
    });
    if (!target) return false;
    UseMnemonicTarget(dialog, target);
    return true;
}

void ArrowInGroup(HWND dialog, HWND focus, bool backwards) {
    HWND next = GetNextDlgGroupItem(dialog, focus, backwards);
    if (!next || next == focus) return;
    FocusDialogControl(next);
    // Moving onto an automatic radio button checks it, as a click would.
    if ((DialogCode(next, nullptr) & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageA(next, BM_CLICK, 0, 0);
}

// The keys the dialog takes for itself; false for those left to the control.
bool DialogKey(HWND dialog, MSG& message) {
    HWND focus = ChildOfDialog(dialog, GetFocus());
    LRESULT code = DialogCode(message.hwnd == dialog ? nullptr : message.hwnd, &message);
    if (code & DLGC_WANTALLKEYS) return false;
    switch (message.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        SendMessageA(dialog, WM_NEXTDLGCTL, KeyHeld(VK_SHIFT), 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return false;
        ArrowInGroup(dialog, focus, message.wParam == VK_LEFT || message.wParam == VK_UP);
        return true;
    case VK_RETURN: {
        // A focused push button is pressed; otherwise the default button, or IDOK.
        LRESULT focusCode = DialogCode(focus, nullptr);
        if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            SendCommand(dialog, static_cast<WORD>(GetDlgCtrlID(focus)));
        } else {
            LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
            SendCommand(dialog, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK);
        }
        return true;
    }
    case VK_ESCAPE: SendCommand(dialog, IDCANCEL); return true;
    default: return false;
    }
}

}  // namespace
}  // namespace w95::user

using namespace w95::user;

extern "C" BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
    if (!hDlg || !lpMsg || !IsWindow(hDlg) || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))) return FALSE;
    switch (lpMsg->message) {
    case WM_KEYDOWN:
        if (DialogKey(hDlg, *lpMsg)) return TRUE;
        break;
    case WM_CHAR: {
        LRESULT code = DialogCode(lpMsg->hwnd == hDlg ? nullptr : lpMsg->hwnd, lpMsg);
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && UseMnemonic(hDlg, static_cast<char>(lpMsg->wParam)))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (UseMnemonic(hDlg, static_cast<char>(lpMsg->wParam))) return TRUE;
        break;
    default: break;
    }
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}

extern "C" HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND from = ChildOfDialog(hDlg, hCtl);
    return NextInOrder(ChildrenOf(hDlg), from, bPrevious != FALSE, IsTabStop);
}

extern "C" HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND from = ChildOfDialog(hDlg, hCtl);
    if (!from) return GetNextDlgTabItem(hDlg, nullptr, bPrevious);
    return NextInOrder(GroupOf(from), from, bPrevious != FALSE, CanTakeInput);
}
