#include "change_filter.h"

#include <memory>
#include <new>

#include <win32/win32.h>

// The key-name list of one section is read into a buffer of this size.
constexpr DWORD kSectionBufferSize = 32000;

static const LPCSTR kRootNames[] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

static std::string UpperCase(LPCSTR lpszText) {
    std::string text = lpszText;
    CharUpperA(text.data());
    return text;
}

// The key names of a section, upper-cased, from a double-NUL list.
static std::vector<std::string> ReadKeyNames(LPCSTR lpszSection, LPSTR lpBuffer, LPCSTR lpszFile) {
    std::vector<std::string> names;
    GetPrivateProfileStringA(lpszSection, nullptr, "", lpBuffer, kSectionBufferSize, lpszFile);
    for (LPCSTR lpName = lpBuffer; *lpName; lpName += lstrlenA(lpName) + 1) names.push_back(UpperCase(lpName));
    return names;
}

static BOOL ContainsAny(const std::string& text, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries)
        if (text.find(entry) != std::string::npos) return TRUE;
    return FALSE;
}

CChangeFilter::CChangeFilter(LPCSTR lpszDetectIni) {
    // Without the buffer both lists stay empty, and nothing passes.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kSectionBufferSize]);
    if (!buffer) return;
    m_include = ReadKeyNames("Include", buffer.get(), lpszDetectIni);
    m_exclude = ReadKeyNames("Exclude", buffer.get(), lpszDetectIni);
    if (m_include.empty()) m_include.assign(std::begin(kRootNames), std::end(kRootNames));
}

BOOL CChangeFilter::Passes(LPCSTR lpszPath) const {
    std::string path = UpperCase(lpszPath);
    return ContainsAny(path, m_include) && !ContainsAny(path, m_exclude);
}
