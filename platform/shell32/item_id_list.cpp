/*
 * Converts between names and packed item ID lists. An item is a USHORT byte count, which includes
 * itself, then the name and its NUL; a zero count ends the list. Reader and writer share this
 * layout and must change together.
 */
#include "shell32/item_id_list.h"

#include <cstring>
#include <limits>

#include "shell32/shell_allocator.h"

namespace w95::shell {
namespace {

constexpr size_t kCountSize = sizeof(USHORT);

USHORT ReadCount(const BYTE* at) {
    USHORT cb;
    // Items follow each other without padding, so a count may lie at an odd address; memcpy copes
    // with that.
    std::memcpy(&cb, at, sizeof cb);
    return cb;
}

}  // namespace

bool ReadItemNames(LPCITEMIDLIST pidl, std::vector<std::string>& names) {
    names.clear();
    if (!pidl) return false;
    for (const BYTE* item = reinterpret_cast<const BYTE*>(pidl);;) {
        USHORT cb = ReadCount(item);
        if (cb == 0) return true;
        const char* name = reinterpret_cast<const char*>(item + kCountSize);
        // The size test comes first, so that the subtraction cannot wrap.
        if (cb <= kCountSize || !std::memchr(name, '\0', cb - kCountSize)) return false;
        names.emplace_back(name);
        item += cb;
    }
}

LPITEMIDLIST MakeItemIdList(const std::vector<std::string>& names) {
    size_t total = kCountSize;  // the terminating zero count
    // {"C:\", "One"} takes 6 + 6 + 2 = 14 bytes.
    for (const std::string& name : names) {
        if (kCountSize + name.size() + 1 > std::numeric_limits<USHORT>::max()) return nullptr;
        total += kCountSize + name.size() + 1;
    }
    BYTE* list = static_cast<BYTE*>(ShellAllocator().Alloc(total));
    if (!list) return nullptr;
    BYTE* at = list;
    for (const std::string& name : names) {
        USHORT cb = static_cast<USHORT>(kCountSize + name.size() + 1);
        std::memcpy(at, &cb, sizeof cb);
        std::memcpy(at + kCountSize, name.c_str(), name.size() + 1);
        at += cb;
    }
    std::memset(at, 0, kCountSize);
    return reinterpret_cast<LPITEMIDLIST>(list);
}

}  // namespace w95::shell
