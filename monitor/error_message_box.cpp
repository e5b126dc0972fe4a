#include <win32/win32.h>

#include "error_display.h"
#include "error_text.h"
#include "resource_ids.h"

void ShowErrorMessageBox(HINSTANCE hInstance, DWORD dwCode) {
    char szCaption[ERROR_STRING_CHARS];
    if (!LoadStringA(hInstance, IDS_MONITOR_CAPTION, szCaption, sizeof szCaption)) szCaption[0] = '\0';
    char szText[ERROR_TEXT_CHARS];
    FormatErrorText(hInstance, dwCode, IDS_FATAL_ERROR, szText);
    MessageBoxA(nullptr, szText, szCaption, MB_OK);
}
