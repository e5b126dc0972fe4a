#include <cstring>

#include <win32/win32.h>

#include "hiveutil.h"
#include "lookup_description.h"
#include "result_text.h"

// Registry texts longer than this are taken as missing.
constexpr DWORD kValueBufferSize = 256;
constexpr DWORD kDefaultBufferSize = 512;

// The suite's program directory, or the empty text when it is recorded as absent.
static void SetDefaultResult(LPSTR lpDirName, UINT uSize) {
    char szDefault[kDefaultBufferSize];
    GetPrivateProfileStringA("GLOBALCONSTANTS", "$EXEDIR", "", szDefault, sizeof szDefault, "MENDWELL.INI");
    if (lstrcmpA(szDefault, "!!NOTHING!!") == 0) szDefault[0] = '\0';
    SetResultText(lpDirName, uSize, szDefault, std::strlen(szDefault));
}

// Puts the value's text into the result; FALSE when the value is missing, too long or
// empty.
static BOOL SetValueResult(LPSTR lpDirName, UINT uSize, HKEY hKey, LPCSTR lpKeyName) {
    BYTE data[kValueBufferSize];
    DWORD cbData = sizeof data;
    if (RegQueryValueExA(hKey, lpKeyName, nullptr, nullptr, data, &cbData) != ERROR_SUCCESS || cbData == 0 ||
        data[0] == '\0')
        return FALSE;
    LPCSTR lpText = reinterpret_cast<LPCSTR>(data);
    SetResultText(lpDirName, uSize, lpText, strnlen(lpText, cbData));
    return TRUE;
}

static void ApplyType(LPSTR lpDirName, const TYPE_DEF& typeDef) {
    switch (typeDef.wTypeName) {
    case TYPE_PATH_ONLY: KeepPathPart(lpDirName); break;
    case TYPE_FILE_ONLY: KeepFilePart(lpDirName); break;
    case TYPE_DELIMITEDWITH: GetDelimitedString(lpDirName, typeDef); break;
    default: break;
    }
}

extern "C" int WINAPI GetValueFromRegistry(LPSTR lpDirName, UINT uSize, LPCSTR szData) {
    // A result needs room for its two NULs.
    if (!lpDirName || uSize < 2) {
        if (lpDirName && uSize == 1) lpDirName[0] = '\0';
        return 1;
    }
    SetDefaultResult(lpDirName, uSize);

    HKEY hRoot = nullptr;
    char szSubKey[HIVEUTIL_SUBKEY_LIMIT];
    char szKeyName[HIVEUTIL_KEYNAME_LIMIT];
    TYPE_DEF typeDef;
    if (!ConvertData(szData, &hRoot, szSubKey, szKeyName, &typeDef)) return 1;

    // The default stands for a missing key after the type is applied, but for a missing
    // or empty value as it is.
    HKEY hKey = nullptr;
    if (hRoot && RegOpenKeyExA(hRoot, szSubKey, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
        BOOL bRead = SetValueResult(lpDirName, uSize, hKey, szKeyName);
        RegCloseKey(hKey);
        if (!bRead) return 1;
    }
    ApplyType(lpDirName, typeDef);
    return 1;
}
