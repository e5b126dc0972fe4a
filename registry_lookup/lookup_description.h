// The description string of a lookup, parsed into the key, the value name and the
// processing of the result.
#pragma once
#include <win32/types.h>

// wTypeName
enum : WORD {
    TYPE_ASITIS = 1,
    TYPE_PATH_ONLY = 2,
    TYPE_FILE_ONLY = 4,
    TYPE_DELIMITEDWITH = 8,
};

struct TYPE_DEF {
    WORD wTypeName;
    char Delimiter;  // DELIMITEDWITH only
    WORD index;      // DELIMITEDWITH only: the field, 0 for all of them
};

// Each part must be shorter than its limit, which the buffers hold with their NUL.
constexpr size_t HIVEUTIL_ROOT_LIMIT = 20;
constexpr size_t HIVEUTIL_SUBKEY_LIMIT = 512;
constexpr size_t HIVEUTIL_KEYNAME_LIMIT = 512;
constexpr size_t HIVEUTIL_TYPE_WORD_MAX = 31;

// Parses lpszData into the root key (null for a name that is no root), the sub key and
// the value name (buffers of HIVEUTIL_SUBKEY_LIMIT and HIVEUTIL_KEYNAME_LIMIT bytes)
// and the type. Answers 1, or 0 after it has shown what is wrong.
int ConvertData(LPCSTR lpszData, HKEY* phKeyFlag, LPSTR pSubKey, LPSTR pKeyName, TYPE_DEF* lpTypeDef);
