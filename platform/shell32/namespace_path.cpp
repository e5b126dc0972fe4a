/*
 * Turns item names into file-system paths, one level at a time. PathOfItems judges each name by
 * the path reached so far: at the desktop only a drive fits, below it only a plain name.
 */
#include "shell32/namespace_path.h"

#include <cctype>

namespace w95::shell {
namespace {

bool IsDriveItem(const std::string& name) {
    return name.size() == 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && name[2] == '\\';
}

// A name within a folder: no separators, and not one of the folder's own links.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

}  // namespace

bool PathOfItems(const std::string& folderPath, const std::vector<std::string>& names, std::string& path) {
    // Without names the result is the starting folder itself. After a failure, path holds the part
    // already joined.
    path = folderPath;
    for (const std::string& name : names) {
        if (path.empty()) {
            if (!IsDriveItem(name)) return false;
            path = name;
            continue;
        }
        if (!IsPlainName(name)) return false;
        path = ChildPath(path, name);
    }
    return true;
}

std::string ChildPath(const std::string& folderPath, const std::string& name) {
    // The folder path must not be empty, since back() reads its last character. "C:\" and "A" give
    // "C:\A", and adding "B" gives "C:\A\B".
    return folderPath + (folderPath.back() == '\\' ? "" : "\\") + name;
}

std::string DriveItemName(char letter) {
    return std::string(1, letter) + ":\\";
}

}  // namespace w95::shell
