// How the monitor shows a failure code: the fatal error dialog (101) or the error message
// box. Both show the module's string whose id is the code, formatted with the code, or
// a fallback text with the code when there is no such string.
#pragma once
#include <win32/types.h>

// Modal, without owner, centred and topmost; fallback "Fatal Error [code] - Cannot take snapshot".
void ShowFatalErrorDialog(HINSTANCE hInstance, DWORD dwCode);
// Caption "Timeloom Monitor", OK button, without owner; fallback "Fatal Error (code)".
void ShowErrorMessageBox(HINSTANCE hInstance, DWORD dwCode);
// What the engine says about a failure shown with the fatal error dialog: a message box
// with the text, caption "Timeloom Monitor", information icon and OK button, no owner.
void ShowErrorExplanation(HINSTANCE hInstance, LPCSTR lpszText);
