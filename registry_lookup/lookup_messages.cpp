/*
 * Shows a message box and returns once the user has closed it.
 */
#include "lookup_messages.h"

#include <win32/win32.h>

void ShowLookupMessage(LPCSTR lpText, LPCSTR lpCaption) {
    MessageBoxA(GetFocus(), lpText, lpCaption, MB_OK);
}
