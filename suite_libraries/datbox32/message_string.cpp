#include "MessageString.h"

#include <cstdio>
#include <cstring>

#include <win32/kernel.h>
#include <win32/profile.h>

// Texts longer than this are cut; the suite's texts are a few lines at most.
static const DWORD kLongestText = 0x10000;

CMessageString::CMessageString(HINSTANCE hModule) : m_hModule(hModule), m_dwErrorCode(0) {
    CHAR szModuleFile[MAX_PATH];
    DWORD length = GetModuleFileNameA(hModule, szModuleFile, sizeof szModuleFile);
    if (length == 0 || length >= sizeof szModuleFile - 1) {
        m_szProgramDirectory[0] = 0;
        return;
    }
    CHAR* name = std::strrchr(szModuleFile, '\\');
    if (name) name[1] = 0;
    SetProgramDirectory(name ? szModuleFile : "");
}

CMessageString::CMessageString(LPCSTR lpszProgramDirectory) : CMessageString(lpszProgramDirectory, nullptr) {
}

CMessageString::CMessageString(LPCSTR lpszProgramDirectory, HINSTANCE hModule) : m_hModule(hModule), m_dwErrorCode(0) {
    SetProgramDirectory(lpszProgramDirectory);
}

// A directory that does not fit with its backslash is dropped rather than cut, so that
// no message is ever read from another directory.
void CMessageString::SetProgramDirectory(LPCSTR lpszDirectory) {
    m_szProgramDirectory[0] = 0;
    size_t length = lpszDirectory ? std::strlen(lpszDirectory) : 0;
    if (length == 0 || length + 2 > sizeof m_szProgramDirectory) return;
    std::memcpy(m_szProgramDirectory, lpszDirectory, length + 1);
    if (lpszDirectory[length - 1] != '\\') std::strcat(m_szProgramDirectory, "\\");
}

// Reads a text of unknown length through `read`, which fills a buffer of the given size
// and answers the length it copied; a text that fills the buffer may be cut, so the
// buffer grows until it does not.
template <class Reader>
static LPSTR ReadIntoNewBuffer(Reader read) {
    for (DWORD size = 256; size <= kLongestText; size *= 2) {
        auto* text = static_cast<LPSTR>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size));
        if (!text) return nullptr;
        DWORD length = read(text, size);
        if (length == 0 || length < size - 1 || size == kLongestText) {
            if (length > 0) return text;
            HeapFree(GetProcessHeap(), 0, text);
            return nullptr;
        }
        HeapFree(GetProcessHeap(), 0, text);
    }
    return nullptr;
}

LPSTR CMessageString::ReadStrTableMessage(UINT uRow, LPSTR lpBuffer, HINSTANCE hModule, UINT cchBuffer) {
    m_dwErrorCode = 0;
    if (!hModule) hModule = m_hModule;
    if (lpBuffer && cchBuffer == 0) {
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    LPSTR text = lpBuffer;
    if (lpBuffer) {
        if (LoadStringA(hModule, uRow, lpBuffer, static_cast<int>(cchBuffer)) == 0) text = nullptr;
    } else {
        text = ReadIntoNewBuffer([&](LPSTR buffer, DWORD size) {
            return static_cast<DWORD>(LoadStringA(hModule, uRow, buffer, static_cast<int>(size)));
        });
    }
    if (!text) m_dwErrorCode = ERROR_RESOURCE_NAME_NOT_FOUND;
    return text;
}

void CMessageString::UnReadStrTableMessage(LPSTR lpszText) {
    if (lpszText) HeapFree(GetProcessHeap(), 0, lpszText);
}

int CMessageString::ReadMessage(UINT uNumber, LPSTR* plpszText) {
    m_dwErrorCode = 0;
    if (!plpszText) {
        m_dwErrorCode = ERROR_INVALID_PARAMETER;
        return 0;
    }
    *plpszText = nullptr;
    CHAR szFile[MAX_PATH];
    int length = std::snprintf(szFile, sizeof szFile, "%s%s", m_szProgramDirectory, MESSAGE_FILE_NAME);
    bool named = m_szProgramDirectory[0] && length < static_cast<int>(sizeof szFile);
    DWORD attributes = named ? GetFileAttributesA(szFile) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_dwErrorCode = ERROR_FILE_NOT_FOUND;
        return 0;
    }
    CHAR szKey[16];
    std::snprintf(szKey, sizeof szKey, "%u", uNumber);
    *plpszText = ReadIntoNewBuffer([&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileStringA(MESSAGE_FILE_SECTION, szKey, "", buffer, size, szFile);
    });
    if (!*plpszText) m_dwErrorCode = ERROR_MR_MID_NOT_FOUND;
    return *plpszText != nullptr;
}
