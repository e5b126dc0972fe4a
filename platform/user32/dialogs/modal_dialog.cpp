// Modal dialogs: created and initialised from their template, shown with the owner
// disabled, then handed to the UI backend, which drives them until EndDialog. The
// answer is what the dialog procedure gave EndDialog.
#include <win32/dialogs.h>
#include <win32/kernel.h>

#include "user32/ui/ui_backend.h"
#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_creation.h"
#include "user32/dialogs/window_dialog_driver.h"

namespace w95::user {

// A dialog is owned by the top-level window of the window it is given.
static HWND OwnerFor(HWND parent) {
    while (parent && (StyleOf(parent) & WS_CHILD)) parent = GetParent(parent);
    return parent;
}

static INT_PTR RunModalDialog(HINSTANCE instance, const W95_DLGTEMPLATE* dialogTemplate, int templateId, HWND parent,
                              DLGPROC procedure, LPARAM parameter) {
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!dialogTemplate) return -1;
    HWND owner = OwnerFor(parent);
    HWND dialog = CreateDialogFromTemplate(instance, *dialogTemplate, templateId, owner, procedure, parameter, true);
    if (!dialog) return -1;
    WindowDialogDriver driver(dialog);
    // A dialog that ended while initialising is never shown.
    if (!driver.Ended()) {
        bool disableOwner = owner && IsWindowEnabled(owner);
        if (disableOwner) EnableWindow(owner, FALSE);
        ShowWindow(dialog, SW_SHOWNORMAL);
        driver.ProcessPending();
        ui::CurrentBackend().RunModalDialog(driver);
        if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    }
    INT_PTR result = driver.Result();
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace w95::user

using namespace w95::user;

extern "C" INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                          DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    const W95_DLGTEMPLATE* dialogTemplate = FindDialogTemplate(hInstance, lpTemplateName);
    int templateId = IS_INTRESOURCE(lpTemplateName) ? LOWORD(lpTemplateName) : 0;
    return RunModalDialog(hInstance, dialogTemplate, templateId, hWndParent, lpDialogFunc, dwInitParam);
}

extern "C" INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                                  DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (!hDialogTemplate) SetLastError(ERROR_INVALID_PARAMETER);
    return RunModalDialog(hInstance, hDialogTemplate, 0, hWndParent, lpDialogFunc, dwInitParam);
}
