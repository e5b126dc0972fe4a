// The string functions of the API, over the C library.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <win32/kernel.h>
#include "kernel32/text/text.h"

extern "C" int WINAPI lstrlenA(LPCSTR lpString) {
    return lpString ? static_cast<int>(std::strlen(lpString)) : 0;
}

extern "C" LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
    return std::strcpy(lpString1, lpString2);
}

// Reads no more of the source than it may copy: a text field need not be terminated
// within the record it lies in.
extern "C" LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
    if (iMaxLength <= 0 || !lpString1) return lpString1;
    size_t length = lpString2 ? strnlen(lpString2, static_cast<size_t>(iMaxLength) - 1) : 0;
    if (length) std::memmove(lpString1, lpString2, length);
    lpString1[length] = '\0';
    return lpString1;
}

extern "C" LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2) {
    return std::strcat(lpString1, lpString2);
}

extern "C" int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) {
    int result = std::strcmp(lpString1 ? lpString1 : "", lpString2 ? lpString2 : "");
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

extern "C" int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
    int result = w95::CompareNoCase(lpString1 ? lpString1 : "", lpString2 ? lpString2 : "");
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// wsprintfA writes at most 1024 characters, as the API documents.
extern "C" int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
    va_list arguments;
    va_start(arguments, lpFmt);
    int n = std::vsnprintf(lpOut, 1025, lpFmt, arguments);
    va_end(arguments);
    return n < 0 ? 0 : n > 1024 ? 1024 : n;
}

extern "C" LPSTR WINAPI CharUpperA(LPSTR lpsz) {
    if (IS_INTRESOURCE(lpsz))
        return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(std::toupper(static_cast<int>(LOWORD(lpsz)) & 0xFF)));
    for (char* p = lpsz; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return lpsz;
}

extern "C" LPSTR WINAPI CharLowerA(LPSTR lpsz) {
    if (IS_INTRESOURCE(lpsz))
        return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(std::tolower(static_cast<int>(LOWORD(lpsz)) & 0xFF)));
    for (char* p = lpsz; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return lpsz;
}

// Debugger output goes to standard error when W95_DEBUG_OUTPUT is set, and nowhere otherwise.
extern "C" void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
    if (lpOutputString && std::getenv("W95_DEBUG_OUTPUT")) std::fputs(lpOutputString, stderr);
}
