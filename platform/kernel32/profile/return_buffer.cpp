#include "kernel32/profile/return_buffer.h"

#include <algorithm>
#include <cstring>

namespace w95::profile {

DWORD CopyString(std::string_view text, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    size_t length = std::min<size_t>(text.size(), size - 1);
    if (length) std::memmove(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

DWORD CopyList(const std::vector<std::string_view>& items, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    size_t needed = 1;
    for (std::string_view item : items) needed += item.size() + 1;
    // Room for the list proper: everything when it fits, else all but the closing pair.
    bool fits = needed < size || items.empty();
    size_t room = fits ? needed - 1 : (size >= 2 ? size - 2 : 0);
    size_t at = 0;
    for (std::string_view item : items) {
        if (at == room) break;
        size_t part = std::min(item.size(), room - at);
        if (part) std::memcpy(buffer + at, item.data(), part);
        at += part;
        if (at < room) buffer[at++] = '\0';
    }
    // The closing NUL, and a second one for an empty or a cut list.
    buffer[at] = '\0';
    if (at + 1 < size && (!fits || items.empty())) buffer[at + 1] = '\0';
    return static_cast<DWORD>(at);
}

}  // namespace w95::profile
