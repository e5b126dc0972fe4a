/*
 * Collects the item names of a folder, filtered by the SHCONTF flags. ListFolder chooses the
 * source by the path: the empty one reads the mask of logical drives, any other runs a file
 * search. Only the search results need sorting, because drives already come in letter order.
 */
#include "shell32/folder_listing.h"

#include <algorithm>
#include <cstring>

#include <win32/errors.h>
#include <win32/kernel.h>

#include "shell32/namespace_path.h"

namespace w95::shell {
namespace {

// The drives are folders, and never hidden.
void ListDrives(DWORD flags, std::vector<std::string>& names) {
    if (!(flags & SHCONTF_FOLDERS)) return;
    // Bit 0 stands for A, so a mask of 0xC lists "C:\" and "D:\".
    DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter)
        if (drives & (1u << letter)) names.push_back(DriveItemName(static_cast<char>('A' + letter)));
}

bool IsWanted(const WIN32_FIND_DATAA& entry, DWORD flags) {
    if (!std::strcmp(entry.cFileName, ".") || !std::strcmp(entry.cFileName, "..")) return false;
    // A hidden entry needs this flag as well as the one for its kind.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !(flags & SHCONTF_INCLUDEHIDDEN)) return false;
    bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return (flags & (folder ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS)) != 0;
}

HRESULT ListEntries(const std::string& folderPath, DWORD flags, std::vector<std::string>& names) {
    // "C:\" becomes "C:\*" and "C:\WINDOWS" becomes "C:\WINDOWS\*". back() needs a non-empty path,
    // which ListFolder ensures by handling the desktop first.
    std::string pattern = folderPath + (folderPath.back() == '\\' ? "*" : "\\*");
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty drive root lists nothing at all; any other failure is the folder's.
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(error);
    }
    do {
        if (IsWanted(entry, flags)) names.emplace_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return S_OK;
}

}  // namespace

HRESULT ListFolder(const std::string& folderPath, DWORD flags, std::vector<std::string>& names) {
    names.clear();
    if (folderPath.empty()) {
        ListDrives(flags, names);
        return S_OK;
    }
    HRESULT result = ListEntries(folderPath, flags, names);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    return result;
}

}  // namespace w95::shell
