/*
 * Builds and trims paths in fixed buffers, checking the length of each part before copying it.
 */
#include "path_text.h"

#include <cstring>

BOOL JoinPath(LPSTR lpPath, std::initializer_list<LPCSTR> parts) {
    size_t cchPath = 0;
    for (LPCSTR lpPart : parts) {
        size_t cchPart = std::strlen(lpPart);
        // One byte stays free for the terminator: 259 characters fit, 260 are refused.
        if (cchPath + cchPart >= MAX_PATH) {
            lpPath[0] = '\0';
            return FALSE;
        }
        std::memcpy(lpPath + cchPath, lpPart, cchPart);
        cchPath += cchPart;
    }
    lpPath[cchPath] = '\0';
    return TRUE;
}

void RemoveTrailingBackslash(LPSTR lpPath) {
    size_t cch = std::strlen(lpPath);
    if (cch > 0 && lpPath[cch - 1] == '\\') lpPath[cch - 1] = '\0';
}
