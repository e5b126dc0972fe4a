// The items of a folder of the namespace, as EnumObjects lists them.
#pragma once
#include <string>
#include <vector>

#include <win32/shell.h>

namespace w95::shell {

// The names of the folder's items that `flags` (SHCONTF_) asks for, in name order
// without regard to case: the machine's drives for the desktop (""), else the entries
// of the file-system folder. Fails with the file system's error.
HRESULT ListFolder(const std::string& folderPath, DWORD flags, std::vector<std::string>& names);

}  // namespace w95::shell
