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

// An empty name would end the list where it stands, so lists leave it out.
std::vector<std::string_view> SectionNames(const IniDocument& document) {
    std::vector<std::string_view> names;
    names.reserve(document.Sections().size());
    for (const IniSection& section : document.Sections())
        if (!section.name.empty()) names.push_back(section.name);
    return names;
}

std::vector<std::string_view> KeyNames(const IniSection* section) {
    std::vector<std::string_view> names;
    if (section)
        for (const IniLine& line : section->lines)
            if (line.IsKey() && !line.Key().empty()) names.push_back(line.Key());
    return names;
}

// The section's lines: "key=value", spelled the way the file spells key and value, and
// the lines without '=' trimmed.
std::vector<std::string> EntryLines(const IniSection* section) {
    std::vector<std::string> lines;
    if (section)
        for (const IniLine& line : section->lines)
            if (line.isEntry)
                lines.push_back(std::string(line.Key()) + (line.IsKey() ? "=" + std::string(line.Value()) : ""));
    return lines;
}

// As the C runtime converts a number: blanks first, then an optional sign and decimal
// digits up to the first other character. Digits beyond 32 bits wrap around, and a
// negative number comes back as its two's complement.
UINT ParseProfileInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    UINT number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        number = number * 10 + static_cast<UINT>(c - '0');
    }
    return negative ? 0u - number : number;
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
    ProfileCache::Instance().Read(lpFileName, [&](const IniDocument& document, bool fileExists) {
        if (!lpAppName) {
            // A file that is not there has no list at all: one NUL, as Windows 95 gives it.
            copied = fileExists ? CopyList(SectionNames(document), lpReturnedString, nSize)
                                : CopyString("", lpReturnedString, nSize);
            found = fileExists;
            return;
        }
        const IniSection* section = document.FindSection(NameOf(lpAppName));
        if (!lpKeyName) {
            copied = CopyList(KeyNames(section), lpReturnedString, nSize);
            found = section != nullptr;
            return;
        }
        const IniLine* entry = section ? section->FindEntry(NameOf(lpKeyName)) : nullptr;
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
        if (!lpKeyName) return document.DeleteSection(NameOf(lpAppName));
        if (!lpString) return document.DeleteKey(NameOf(lpAppName), NameOf(lpKeyName));
        return document.SetValue(NameOf(lpAppName), NameOf(lpKeyName), OneLine(lpString));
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
    ProfileCache::Instance().Read(lpFileName, [&](const IniDocument& document, bool) {
        const IniSection* section = document.FindSection(NameOf(lpAppName));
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
        if (!lpString) return document.DeleteSection(NameOf(lpAppName));
        return document.ReplaceEntries(NameOf(lpAppName), ListItems(lpString));
    });
    if (!written) return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}
