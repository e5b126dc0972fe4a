#include "error_text.h"

#include <win32/win32.h>

void FormatErrorText(HINSTANCE hInstance, DWORD dwCode, UINT uFallbackId, LPSTR lpszText) {
    char szFormat[ERROR_STRING_CHARS];
    // String ids are 16 bits; a larger code has no string of its own.
    if ((dwCode > 0xFFFF || !LoadStringA(hInstance, dwCode, szFormat, sizeof szFormat)) &&
        !LoadStringA(hInstance, uFallbackId, szFormat, sizeof szFormat))
        szFormat[0] = '\0';
    wsprintfA(lpszText, szFormat, dwCode);
}
