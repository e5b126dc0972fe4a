// The profile functions without a file name work on WIN.INI in the Windows directory.
#include <win32/profile.h>

namespace {
// The name carries no directory, which is what makes the private functions look for it in the
// Windows directory.
constexpr LPCSTR kWinIni = "WIN.INI";
}

// A null section or key passes through unchanged and so asks for a list of names, as in the
// private function.
extern "C" DWORD WINAPI GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                          DWORD nSize) {
    return GetPrivateProfileStringA(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, kWinIni);
}

// Nulls keep their meaning here too: a null lpString deletes the key, a null lpKeyName the whole
// section.
extern "C" BOOL WINAPI WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
    return WritePrivateProfileStringA(lpAppName, lpKeyName, lpString, kWinIni);
}

extern "C" UINT WINAPI GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
    return GetPrivateProfileIntA(lpAppName, lpKeyName, nDefault, kWinIni);
}

extern "C" DWORD WINAPI GetProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize) {
    return GetPrivateProfileSectionA(lpAppName, lpReturnedString, nSize, kWinIni);
}

extern "C" BOOL WINAPI WriteProfileSectionA(LPCSTR lpAppName, LPCSTR lpString) {
    return WritePrivateProfileSectionA(lpAppName, lpString, kWinIni);
}
