/*
 * Shows a failure code, or a text handed in, in a message box without owner, under a caption
 * loaded from the string table.
 */
#include <win32/win32.h>

#include "error_display.h"
#include "error_text.h"
#include "resource_ids.h"

static void LoadCaption(HINSTANCE hInstance, LPSTR lpszCaption) {
    // The caller's buffer must hold ERROR_STRING_CHARS; a missing string leaves an empty caption
    // instead of uninitialised characters.
    if (!LoadStringA(hInstance, IDS_MONITOR_CAPTION, lpszCaption, ERROR_STRING_CHARS)) lpszCaption[0] = '\0';
}

void ShowErrorMessageBox(HINSTANCE hInstance, DWORD dwCode) {
    char szCaption[ERROR_STRING_CHARS];
    LoadCaption(hInstance, szCaption);
    char szText[ERROR_TEXT_CHARS];
    FormatErrorText(hInstance, dwCode, IDS_FATAL_ERROR, szText);
    MessageBoxA(nullptr, szText, szCaption, MB_OK);
}

void ShowErrorExplanation(HINSTANCE hInstance, LPCSTR lpszText) {
    char szCaption[ERROR_STRING_CHARS];
    LoadCaption(hInstance, szCaption);
    MessageBoxA(nullptr, lpszText, szCaption, MB_OK | MB_ICONINFORMATION);
}
