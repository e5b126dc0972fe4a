// Making a dialog's windows from its template: the dialog, its controls, and its
// initialisation. Shared by the modal and modeless dialog functions.
#pragma once
#include <win32/dialogs.h>

namespace w95::user {

// The RT_DIALOG template a module names by number, or null with the last error set.
const W95_DLGTEMPLATE* FindDialogTemplate(HINSTANCE instance, LPCSTR name);

// Creates the dialog hidden, with its controls, and sends WM_INITDIALOG. Null when a
// window could not be made or the dialog destroyed itself while initialising.
HWND CreateDialogFromTemplate(HINSTANCE instance, const W95_DLGTEMPLATE& dialogTemplate, int templateId, HWND parent,
                              DLGPROC procedure, LPARAM parameter, bool modal);

}  // namespace w95::user
