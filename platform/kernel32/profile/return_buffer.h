// Copying results into a caller's buffer with the truncation rules of the profile
// functions. Nothing is ever written beyond `size` characters; a null buffer or a size
// of 0 receives nothing.
#pragma once
#include <string_view>
#include <vector>

#include <win32/types.h>

namespace w95::profile {

// The text, cut to size - 1 characters and terminated. Returns the characters copied,
// without the terminator. The text may lie in the buffer itself.
DWORD CopyString(std::string_view text, LPSTR buffer, DWORD size);

// The strings, each terminated, and one more NUL after the last. When they do not all
// fit with room to spare, the list is cut at size - 2 characters and the buffer ends in
// two NULs; the result is then size - 2 (0 for a buffer of 1 or 2), as on Windows 95
// also for a list that fills the buffer exactly. Otherwise it counts every character
// but the final NUL.
DWORD CopyList(const std::vector<std::string_view>& items, LPSTR buffer, DWORD size);

}  // namespace w95::profile
