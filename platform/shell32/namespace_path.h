// File-system paths of the namespace: the desktop is "", a drive "C:\", any other folder
// or file "C:\A\B" (its parent's path and its name).
#pragma once
#include <string>
#include <vector>

namespace w95::shell {

// The path of the items `names` below the folder at `folderPath`; false when a name
// cannot be an item there (a drive item below the desktop, a plain name elsewhere).
bool PathOfItems(const std::string& folderPath, const std::vector<std::string>& names, std::string& path);

// The path of the item `name` in the folder at `folderPath` (not the desktop).
std::string ChildPath(const std::string& folderPath, const std::string& name);

// The item name of a drive: "C:\".
std::string DriveItemName(char letter);

}  // namespace w95::shell
