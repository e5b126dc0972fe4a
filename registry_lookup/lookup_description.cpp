/*
 * Cuts a description at its commas from left to right: root, sub key, optional value name,
 * optional type. Each part is measured against its limit before it is copied, so an overlong one
 * is refused without touching its buffer. The root name is turned into a key handle last, so a
 * refusal at any step leaves the handle null.
 */
#include "lookup_description.h"

#include <cstring>

#include <win32/win32.h>

#include "lookup_messages.h"

static int Refuse(LPCSTR lpText) {
    ShowLookupMessage(lpText, HIVEUTIL_ERROR_CAPTION);
    return 0;
}

// The part of the description that starts at p: up to the next comma or the end.
static size_t PartLength(LPCSTR p) {
    return std::strcspn(p, ",");
}

static void CopyPart(LPSTR lpOut, LPCSTR p, size_t cch) {
    std::memcpy(lpOut, p, cch);
    lpOut[cch] = '\0';
}

static HKEY RootKeyOf(LPCSTR lpRoot) {
    static const struct {
        LPCSTR lpName;
        HKEY hKey;
    } kRoots[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", HKEY_USERS},
    };
    for (const auto& root : kRoots)
        if (lstrcmpiA(lpRoot, root.lpName) == 0) return root.hKey;
    return nullptr;
}

static WORD TypeNameOf(LPCSTR lpWord) {
    static const struct {
        LPCSTR lpWord;
        WORD wTypeName;
    } kTypes[] = {
        {"ASITIS", TYPE_ASITIS},
        {"PATH_ONLY", TYPE_PATH_ONLY},
        {"FILE_ONLY", TYPE_FILE_ONLY},
        {"DELIMITEDWITH", TYPE_DELIMITEDWITH},
    };
    for (const auto& type : kTypes)
        if (lstrcmpiA(lpWord, type.lpWord) == 0) return type.wTypeName;
    return TYPE_ASITIS;
}

// The type part at p, after its comma. Only DELIMITEDWITH reads past its own word:
// ",d,n" with exactly one delimiter and one index character.
static int ParseType(LPCSTR p, TYPE_DEF* lpTypeDef) {
    size_t cch = PartLength(p);
    // The length is tested before the copy because szWord holds 31 characters and a NUL; the type
    // stays ASITIS, as ConvertData preset it.
    if (cch > HIVEUTIL_TYPE_WORD_MAX) return 1;  // no word we know
    char szWord[HIVEUTIL_TYPE_WORD_MAX + 1];
    CopyPart(szWord, p, cch);
    lpTypeDef->wTypeName = TypeNameOf(szWord);
    if (lpTypeDef->wTypeName != TYPE_DELIMITEDWITH) return 1;
    LPCSTR q = p + cch;
    // The tests run in this order so that none reads past the NUL. In ",;,2" q[1] is ';' and q[3]
    // is '2'; a comma can itself be the delimiter, as in ",,,2".
    if (q[0] == '\0' || q[1] == '\0' || q[2] != ',' || q[3] == '\0') return Refuse(HIVEUTIL_BAD_DELIMITEDWITH);
    lpTypeDef->Delimiter = q[1];
    // One character is read, so the index '2' gives field 2 and whatever follows it is ignored.
    lpTypeDef->index = static_cast<WORD>(q[3] - '0');
    return 1;
}

int ConvertData(LPCSTR lpszData, HKEY* phKeyFlag, LPSTR pSubKey, LPSTR pKeyName, TYPE_DEF* lpTypeDef) {
    LPCSTR p = lpszData ? lpszData : "";
    *phKeyFlag = nullptr;
    pSubKey[0] = '\0';
    pKeyName[0] = '\0';
    *lpTypeDef = TYPE_DEF{TYPE_ASITIS, '\0', 0};

    char szRoot[HIVEUTIL_ROOT_LIMIT];
    size_t cch = PartLength(p);
    if (cch >= HIVEUTIL_ROOT_LIMIT) return Refuse(HIVEUTIL_ROOT_TOO_LONG);
    CopyPart(szRoot, p, cch);
    p += cch;
    if (*p == '\0') return Refuse(HIVEUTIL_ROOT_ALONE);

    cch = PartLength(++p);
    if (cch >= HIVEUTIL_SUBKEY_LIMIT) return Refuse(HIVEUTIL_SUBKEY_TOO_LONG);
    CopyPart(pSubKey, p, cch);
    p += cch;

    if (*p == ',') {
        cch = PartLength(++p);
        if (cch >= HIVEUTIL_KEYNAME_LIMIT) return Refuse(HIVEUTIL_KEYNAME_TOO_LONG);
        CopyPart(pKeyName, p, cch);
        p += cch;
    }

    // The type is parsed only after a third comma; without one the preset ASITIS stands.
    if (*p == ',' && !ParseType(p + 1, lpTypeDef)) return 0;
    *phKeyFlag = RootKeyOf(szRoot);
    return 1;
}
