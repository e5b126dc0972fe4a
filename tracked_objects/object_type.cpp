// What kind of file a tracked object is, from its contents: an INI file when the profile
// reader finds a section in it, binary when its first bytes say so, text otherwise.
#include <cstring>

#include <win32/win32.h>

#include "MwCore32.h"
#include "track_object_manager.h"

#define SNIFF_BYTES 100

// Bytes above 0x7F that text files of the Windows character set carry: the registered,
// copyright and trade-mark signs.
static bool IsTextByte(BYTE by) {
    return by <= 0x7F || by == 0xAE || by == 0xA9 || by == 0x99;
}

static bool StartsWith(const BYTE* pbData, DWORD cbData, const char* pszSignature) {
    size_t cch = std::strlen(pszSignature);
    return cbData >= cch && std::memcmp(pbData, pszSignature, cch) == 0;
}

// Programs, bitmaps, and the two formats whose headers are plain letters: compressed
// backups and registry hives.
static bool HasBinarySignature(const BYTE* pbData, DWORD cbData) {
    for (const char* pszSignature : {"MZ", "BM", "PMCC", "CREG"})
        if (StartsWith(pbData, cbData, pszSignature)) return true;
    return false;
}

WORD CTrackObjectManager::DetermineObjectType(LPCSTR lpszFileName) {
    SetErrorCode(0);
    if (!lpszFileName) return TRACK_TYPE_BINARY;
    CHAR szSections[SNIFF_BYTES];
    if (GetPrivateProfileStringA(nullptr, nullptr, "", szSections, sizeof szSections, lpszFileName) > 0 &&
        szSections[0])
        return TRACK_TYPE_INI;

    long hFile = MwOpenFile(lpszFileName, 0);
    if (!hFile) return TRACK_TYPE_BINARY;
    BYTE abData[SNIFF_BYTES];
    DWORD cbRead = 0;
    int nRead = MwReadFile(hFile, abData, sizeof abData, &cbRead);
    MwCloseFile(hFile);
    if (nRead != MW_FILE_OK || cbRead == 0) return TRACK_TYPE_BINARY;

    for (DWORD i = 0; i < cbRead; ++i)
        if (!IsTextByte(abData[i])) return TRACK_TYPE_BINARY;
    return HasBinarySignature(abData, cbRead) ? TRACK_TYPE_BINARY : TRACK_TYPE_TEXT;
}
