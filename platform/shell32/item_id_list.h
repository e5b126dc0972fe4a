// Item ID lists of this shell: each item holds one name, NUL-terminated.
#pragma once
#include <string>
#include <vector>

#include <win32/shell.h>

namespace w95::shell {

// The names of a list's items, in order; false when an item is malformed (no NUL
// within its size). A null list reads as false.
bool ReadItemNames(LPCITEMIDLIST pidl, std::vector<std::string>& names);

// A new list of the given items, from the shell allocator; null when out of memory or
// a name is too long for an item.
LPITEMIDLIST MakeItemIdList(const std::vector<std::string>& names);

}  // namespace w95::shell
