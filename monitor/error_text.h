// The text that shows a failure code.
#pragma once
#include <win32/types.h>

// A string of the table is loaded into this many characters.
#define ERROR_STRING_CHARS 500
// Room for the string with the code formatted into it.
#define ERROR_TEXT_CHARS (ERROR_STRING_CHARS + 16)

// The module's string whose id is the code, or else the fallback string, formatted with
// the code as its only argument.
void FormatErrorText(HINSTANCE hInstance, DWORD dwCode, UINT uFallbackId, LPSTR lpszText);
