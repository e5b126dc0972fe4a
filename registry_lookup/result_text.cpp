#include "result_text.h"

#include <algorithm>
#include <cstring>

void SetResultText(LPSTR lpResult, UINT uSize, LPCSTR lpText, size_t cchText) {
    size_t cch = std::min<size_t>(cchText, uSize - 2);
    std::memmove(lpResult, lpText, cch);
    lpResult[cch] = '\0';
    lpResult[cch + 1] = '\0';
}

// Ends the text at lpEnd, a position inside the text or at its NUL.
static void EndTextAt(LPSTR lpEnd) {
    lpEnd[0] = '\0';
    lpEnd[1] = '\0';
}

void KeepPathPart(LPSTR lpResult) {
    LPSTR lpBackslash = std::strrchr(lpResult, '\\');
    EndTextAt(lpBackslash ? lpBackslash : lpResult);
}

void KeepFilePart(LPSTR lpResult) {
    LPSTR lpBackslash = std::strrchr(lpResult, '\\');
    if (!lpBackslash) return;
    size_t cch = std::strlen(lpBackslash + 1);
    std::memmove(lpResult, lpBackslash + 1, cch);
    EndTextAt(lpResult + cch);
}

// The next field at lpNext, skipping the delimiters before it, ended in place by a NUL
// over the delimiter after it; lpNext moves past it. Null when no field is left.
static LPSTR NextToken(LPSTR& lpNext, char chDelimiter) {
    while (*lpNext != '\0' && *lpNext == chDelimiter) ++lpNext;
    if (*lpNext == '\0') return nullptr;
    LPSTR lpToken = lpNext;
    while (*lpNext != '\0' && *lpNext != chDelimiter) ++lpNext;
    if (*lpNext != '\0') *lpNext++ = '\0';
    return lpToken;
}

void GetDelimitedString(LPSTR lpDirName, TYPE_DEF TypeDef) {
    if (TypeDef.index == 0) {
        size_t cch = std::strlen(lpDirName);
        std::replace(lpDirName, lpDirName + cch, TypeDef.Delimiter, '\0');
        lpDirName[cch + 1] = '\0';
        return;
    }
    LPSTR lpNext = lpDirName;
    LPSTR lpToken = nullptr;
    for (WORD n = 0; n < TypeDef.index; ++n)
        if (!(lpToken = NextToken(lpNext, TypeDef.Delimiter))) return;
    size_t cch = std::strlen(lpToken);
    std::memmove(lpDirName, lpToken, cch);
    EndTextAt(lpDirName + cch);
}
