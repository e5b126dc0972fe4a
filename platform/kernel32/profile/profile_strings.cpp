// The private-profile functions on strings, numbers and whole sections.
#include <string>
#include <string_view>
#include <vector>

#include <win32/kernel.h>
#include <win32/profile.h>

#include "kernel32/profile/profile_cache.h"
#include "kernel32/profile/profile_values.h"
#include "kernel32/profile/return_buffer.h"

using namespace w95::profile;

namespace {

// Windows strips trailing blanks from the default as well.
std::string_view DefaultText(LPCSTR lpDefault) {
    std::string_view text = lpDefault ? lpDefault : "";
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SectionNames(const IniDocument& document) {
    std::vector<std::string_view> names;
    names.reserve(document.Sections().size());
    for (const IniSection& section : document.Sections()) names.push_back(section.name);
    return names;
}

std::vector<std::string_view> KeyNames(const IniSection* section) {
    std::vector<std::string_view> names;
    if (section)
        for (const IniLine& line : section->lines)
            if (line.isEntry) names.push_back(line.Key());
    return names;
}

// "key=value" lines of the section, spelled the way the file spells key and value.
std::vector<std::string> EntryLines(const IniSection* section) {
    std::vector<std::string> lines;
    if (section)
        for (const IniLine& line : section->lines)
            if (line.isEntry) {
                bool hasValue = line.text.find('=') != std::string::npos;
                lines.push_back(std::string(line.Key()) + (hasValue ? "=" + std::string(line.Value()) : ""));
            }
    return lines;
}

// Decimal digits, or hexadecimal after "0x"; reading stops at the first other character.
// Negative numbers read as 0, as Windows documents; more than 32 bits wrap around.
UINT ParseProfileInt(std::string_view text) {
    if (!text.empty() && text.front() == '-') return 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    UINT base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    UINT number = 0;
    for (char c : text) {
        UINT digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<UINT>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<UINT>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<UINT>(c - 'A' + 10);
        else
            break;
        number = number * base + digit;
    }
    return number;
}

// The strings of a double-NUL list.
std::vector<std::string_view> ListItems(LPCSTR list) {
    std::vector<std::string_view> items;
    for (LPCSTR item = list; *item; item += std::string_view(item).size() + 1) items.push_back(OneLine(item));
    return items;
}

}  // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                                 LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
    DWORD copied = 0;
    bool found = true;
    ProfileCache::Instance().Read(lpFileName, [&](const IniDocument& document) {
        if (!lpAppName) {
            copied = CopyList(SectionNames(document), lpReturnedString, nSize);
            return;
        }
        const IniSection* section = document.FindSection(OneLine(lpAppName));
        if (!lpKeyName) {
            copied = CopyList(KeyNames(section), lpReturnedString, nSize);
            found = section != nullptr;
            return;
        }
        const IniLine* entry = section ? section->FindEntry(OneLine(lpKeyName)) : nullptr;
        found = entry != nullptr;
        copied = CopyString(entry ? Unquoted(entry->Value()) : DefaultText(lpDefault), lpReturnedString, nSize);
    });
    SetLastError(found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return copied;
}

extern "C" BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                                  LPCSTR lpFileName) {
    if (!lpAppName && !lpKeyName && !lpString) {
        // Windows 95 answers FALSE after a flush whether it worked or not; the last error tells.
        if (ProfileCache::Instance().Flush(lpFileName)) SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    if (!lpAppName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool written = ProfileCache::Instance().Write(lpFileName, [&](IniDocument& document) {
        if (!lpKeyName) return document.DeleteSection(OneLine(lpAppName));
        if (!lpString) return document.DeleteKey(OneLine(lpAppName), OneLine(lpKeyName));
        return document.SetValue(OneLine(lpAppName), OneLine(lpKeyName), OneLine(lpString));
    });
    if (!written) return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
    std::string value;
    if (!lpAppName || !lpKeyName || !ReadValue(lpAppName, lpKeyName, lpFileName, value)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return static_cast<UINT>(nDefault);
    }
    SetLastError(ERROR_SUCCESS);
    return ParseProfileInt(value);
}

extern "C" DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                                  LPCSTR lpFileName) {
    if (!lpAppName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return CopyList({}, lpReturnedString, nSize);
    }
    DWORD copied = 0;
    bool found = false;
    ProfileCache::Instance().Read(lpFileName, [&](const IniDocument& document) {
        const IniSection* section = document.FindSection(OneLine(lpAppName));
        found = section != nullptr;
        std::vector<std::string> lines = EntryLines(section);
        copied = CopyList(std::vector<std::string_view>(lines.begin(), lines.end()), lpReturnedString, nSize);
    });
    SetLastError(found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return copied;
}

extern "C" BOOL WINAPI WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
    if (!lpAppName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool written = ProfileCache::Instance().Write(lpFileName, [&](IniDocument& document) {
        if (!lpString) return document.DeleteSection(OneLine(lpAppName));
        return document.ReplaceEntries(OneLine(lpAppName), ListItems(lpString));
    });
    if (!written) return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}
