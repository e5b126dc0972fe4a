/*
 * Cuts names and values down to what one line of a profile can hold, and looks up single entries
 * through the cache. The text helpers return views, so the text passed in must outlive them.
 */
#include "kernel32/profile/profile_values.h"

#include "kernel32/profile/profile_cache.h"

namespace w95::profile {

std::string_view OneLine(LPCSTR text) {
    std::string_view view = text;
    return view.substr(0, view.find_first_of("\r\n"));
}

std::string_view NameOf(LPCSTR name) {
    return TrimBlanks(OneLine(name));
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool ReadValue(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpFileName, std::string& value) {
    bool found = false;
    ProfileCache::Instance().Read(lpFileName, [&](const IniDocument& document, bool) {
        if (const IniLine* entry = document.FindEntry(NameOf(lpAppName), NameOf(lpKeyName))) {
            // Copied while the cache lock is held; when nothing is found, the caller's string
            // stays as it was.
            value = Unquoted(entry->Value());
            found = true;
        }
    });
    return found;
}

}  // namespace w95::profile
