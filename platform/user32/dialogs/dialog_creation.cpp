/*
 * Turns a dialog template into a window with its controls and runs its initialisation. The
 * template's dialog units become pixels, the frame is added around them, and the dialog is created
 * first, then its children in template order. The dialog's state is attached before the controls,
 * because creating them records the default button there. WM_INITDIALOG comes last, when the
 * procedure can reach every control that was made.
 */
#include "user32/dialogs/dialog_creation.h"

#include <win32/kernel.h>

#include "user32/dialogs/dialog_focus.h"
#include "user32/dialogs/dialog_state.h"
#include "user32/dialogs/dialog_units.h"
#include "user32/windows/window_geometry.h"

namespace w95::user {

const W95_DLGTEMPLATE* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
    HRSRC resource = FindResourceA(reinterpret_cast<HMODULE>(instance), name, MAKEINTRESOURCEA(RT_DIALOG));
    if (!resource) return nullptr;
    // The resource must hold exactly one W95_DLGTEMPLATE; data of another size is refused rather
    // than read as that structure.
    if (SizeofResource(reinterpret_cast<HMODULE>(instance), resource) != sizeof(W95_DLGTEMPLATE)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return static_cast<const W95_DLGTEMPLATE*>(
        LockResource(LoadResource(reinterpret_cast<HMODULE>(instance), resource)));
}

// DS_MODALFRAME gives the dialog frame, as Windows does.
static DWORD ExStyleOf(const W95_DLGTEMPLATE& dialogTemplate) {
    return dialogTemplate.dwExStyle | ((dialogTemplate.dwStyle & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
}

// Where the dialog window goes: the template's size is its client area, its position
// the window's corner, from the parent's client area for a child dialog, from the
// owner's for a popup (the screen with DS_ABSALIGN), or centred with DS_CENTER.
static RECT PlaceDialog(const W95_DLGTEMPLATE& dialogTemplate, HWND parent) {
    RECT client = DialogUnitsToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
    // Measured with the same extended style the window is created with, so that the client area
    // comes out at the template's size.
    RECT insets = NonClientInsets(dialogTemplate.dwStyle, ExStyleOf(dialogTemplate));
    // A client area 200 pixels wide with insets of 3 on each side needs a window 206 wide.
    int width = client.right - client.left + insets.left + insets.right;
    int height = client.bottom - client.top + insets.top + insets.bottom;
    POINT corner = {client.left, client.top};
    DWORD style = dialogTemplate.dwStyle;
    // Centring ignores the template's position. In an area from 100 to 500, a window 200 wide
    // starts at (100 + 500 - 200) / 2 = 200. A child is centred in client coordinates, which its
    // position is relative to, and an owned popup in screen coordinates.
    if (style & DS_CENTER) {
        RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (parent && (style & WS_CHILD))
            GetClientRect(parent, &area);
        else if (parent)
            GetWindowRect(parent, &area);
        corner = {(area.left + area.right - width) / 2, (area.top + area.bottom - height) / 2};
    } else if (parent && !(style & (WS_CHILD | DS_ABSALIGN))) {
        // Only an owned popup needs converting: a child's position is already relative to its
        // parent, and DS_ABSALIGN means screen coordinates.
        ClientToScreen(parent, &corner);
    }
    return {corner.x, corner.y, corner.x + width, corner.y + height};
}

static bool CreateControls(HWND dialog, HINSTANCE instance, const W95_DLGTEMPLATE& dialogTemplate) {
    for (WORD i = 0; i < dialogTemplate.cItems; ++i) {
        const W95_DLGITEM& item = dialogTemplate.pItems[i];
        RECT place = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
        // The id is cut to 16 bits, so -1 becomes 65535; GetDlgItem cuts the id it looks for in
        // the same way.
        HWND control = CreateWindowExA(
            item.dwExStyle | WS_EX_NOPARENTNOTIFY, item.pszClass, item.pszText ? item.pszText : "",
            item.dwStyle | WS_CHILD, place.left, place.top, place.right - place.left, place.bottom - place.top, dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<WORD>(item.id))), instance, nullptr);
        // One failed control gives up the whole dialog, unless DS_NOFAILCREATE lets the rest go on
        // without it.
        if (!control && !(dialogTemplate.dwStyle & DS_NOFAILCREATE)) return false;
        // The style bits alone could belong to another class, so the control must also answer as a
        // default push button. The first one found keeps the place; an id of 0 means none yet.
        if (control && (item.dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            std::shared_ptr<DialogState> state = DialogStateOf(dialog);
            if (!state->defaultId) state->defaultId = static_cast<WORD>(item.id);
        }
    }
    return true;
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const W95_DLGTEMPLATE& dialogTemplate, int templateId, HWND parent,
                              DLGPROC procedure, LPARAM parameter, bool modal) {
    if (dialogTemplate.cItems && !dialogTemplate.pItems) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT place = PlaceDialog(dialogTemplate, parent);
    // WS_VISIBLE is held back so that the dialog does not appear half built.
    HWND dialog =
        CreateWindowExA(ExStyleOf(dialogTemplate), "#32770", dialogTemplate.pszCaption ? dialogTemplate.pszCaption : "",
                        dialogTemplate.dwStyle & ~WS_VISIBLE, place.left, place.top, place.right - place.left,
                        place.bottom - place.top, parent, nullptr, instance, nullptr);
    if (!dialog) return nullptr;
    std::shared_ptr<DialogState> state = ControlState<DialogState>(dialog);
    state->templateId = templateId;
    state->modal = modal;
    // Stored only after the window exists, so the messages of its creation do not reach the dialog
    // procedure this way, but before the controls and WM_INITDIALOG.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    if (!CreateControls(dialog, instance, dialogTemplate)) {
        // Saved because DestroyWindow may change the last error, and the caller should see why the
        // control failed.
        DWORD error = GetLastError();
        DestroyWindow(dialog);
        SetLastError(error);
        return nullptr;
    }
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A non-zero answer asks for the focus to go to the first tab stop; zero means the procedure
    // has placed it itself.
    LRESULT wantsFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter);
    // The procedure may have destroyed the dialog, or just the first control, so both handles are
    // tested again before use.
    if (!IsWindow(dialog)) return nullptr;
    if (wantsFocus && first && IsWindow(first)) FocusDialogControl(first);
    return dialog;
}

}  // namespace w95::user
