// Binary data as profile entries: each byte as two upper-case hexadecimal digits, then
// one more byte, the sum of the data bytes modulo 256, as a checksum.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <win32/kernel.h>
#include <win32/profile.h>

#include "kernel32/profile/profile_values.h"

using namespace w95::profile;

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The checksum is a BYTE, so the sum wraps by itself: the bytes 01 FF add up to 0x100, which
// leaves 00 and gives "01FF00". A size of 0 gives "00", the checksum alone.
std::string EncodeStruct(const BYTE* data, UINT size) {
    std::string text;
    text.reserve((static_cast<size_t>(size) + 1) * 2);
    BYTE checksum = 0;
    for (const BYTE* byte = data; byte != data + size; ++byte) {
        text += kHexDigits[*byte >> 4];
        text += kHexDigits[*byte & 0x0F];
        checksum = static_cast<BYTE>(checksum + *byte);
    }
    text += kHexDigits[checksum >> 4];
    text += kHexDigits[checksum & 0x0F];
    return text;
}

// Lower-case digits are read too, though EncodeStruct writes upper-case ones; -1 marks any other
// character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The data bytes followed by the checksum byte, or false when the text is not that.
bool DecodeStruct(std::string_view text, std::vector<BYTE>& bytes, UINT size) {
    // This fixes the length as even and at least 2, which the reads of text[at + 1] and
    // bytes.back() below rely on. A size of 2 needs exactly 6 characters.
    if (text.size() != (static_cast<size_t>(size) + 1) * 2) return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    BYTE checksum = 0;
    for (size_t at = 0; at < text.size(); at += 2) {
        int high = HexValue(text[at]);
        int low = HexValue(text[at + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<BYTE>(high << 4 | low));
        // The byte just added already counts in bytes.size(), so with a size of 2 the third byte,
        // the stored checksum, stays out of the sum.
        if (bytes.size() <= size) checksum = static_cast<BYTE>(checksum + bytes.back());
    }
    bool intact = bytes.back() == checksum;
    bytes.pop_back();
    return intact;
}

}  // namespace

extern "C" BOOL WINAPI WritePrivateProfileStructA(LPCSTR lpszSection, LPCSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                                                  LPCSTR szFile) {
    if (!lpszSection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null string makes that function delete: the key when only the data is null, the whole
    // section when the key is null.
    if (!lpszKey || !lpStruct) return WritePrivateProfileStringA(lpszSection, lpszKey, nullptr, szFile);
    std::string text = EncodeStruct(static_cast<const BYTE*>(lpStruct), uSizeStruct);
    return WritePrivateProfileStringA(lpszSection, lpszKey, text.c_str(), szFile);
}

extern "C" BOOL WINAPI GetPrivateProfileStructA(LPCSTR lpszSection, LPCSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                                                LPCSTR szFile) {
    // A null structure is accepted with a size of 0, where nothing is copied and only the checksum
    // is compared.
    if (!lpszSection || !lpszKey || (!lpStruct && uSizeStruct)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string text;
    if (!ReadValue(lpszSection, lpszKey, szFile, text)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // The caller's structure is only touched when the whole entry is sound.
    std::vector<BYTE> bytes;
    if (!DecodeStruct(text, bytes, uSizeStruct)) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(lpStruct));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
