// Modeless dialogs: created and initialised from their template and left running in
// the program's own message loop (which passes their keys through IsDialogMessageA).
// A top-level one that shows itself is noted by the UI backend.
#include <win32/dialogs.h>
#include <win32/kernel.h>

#include "user32/ui/ui_backend.h"
#include "user32/dialogs/control_support.h"
#include "user32/dialogs/dialog_creation.h"
#include "user32/dialogs/window_dialog_driver.h"

namespace w95::user {

static HWND CreateModelessDialog(HINSTANCE instance, const W95_DLGTEMPLATE* dialogTemplate, int templateId, HWND parent,
                                 DLGPROC procedure, LPARAM parameter) {
    if (!dialogTemplate) return nullptr;
    HWND dialog = CreateDialogFromTemplate(instance, *dialogTemplate, templateId, parent, procedure, parameter, false);
    if (!dialog || !(dialogTemplate->dwStyle & WS_VISIBLE)) return dialog;
    WindowDialogDriver driver(dialog);
    if (driver.Ended()) return dialog;
    ShowWindow(dialog, SW_SHOWNORMAL);
    if (!(dialogTemplate->dwStyle & WS_CHILD)) ui::CurrentBackend().NoteModelessDialog(driver);
    return dialog;
}

}  // namespace w95::user

using namespace w95::user;

extern "C" HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                          DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    const W95_DLGTEMPLATE* dialogTemplate = FindDialogTemplate(hInstance, lpTemplateName);
    int templateId = IS_INTRESOURCE(lpTemplateName) ? LOWORD(lpTemplateName) : 0;
    return CreateModelessDialog(hInstance, dialogTemplate, templateId, hWndParent, lpDialogFunc, dwInitParam);
}

extern "C" HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                                  DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (!lpTemplate) SetLastError(ERROR_INVALID_PARAMETER);
    return CreateModelessDialog(hInstance, lpTemplate, 0, hWndParent, lpDialogFunc, dwInitParam);
}
