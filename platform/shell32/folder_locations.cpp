// The shell's entry points to the namespace: the desktop, the Programs folder of the
// Start menu and the file-system path of an absolute item list.
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <win32/errors.h>
#include <win32/kernel.h>
#include <win32/shell.h>

#include "shell32/item_id_list.h"
#include "shell32/namespace_path.h"
#include "shell32/shell_folder.h"

namespace w95::shell {
namespace {

constexpr const char* kProgramsBelowWindows = "\\Start Menu\\Programs";

// The items from the desktop to an existing folder, each name spelt as the file system
// has it. The path is full: "C:\WINDOWS\Start Menu\Programs".
HRESULT ItemsOfFolder(const std::string& path, std::vector<std::string>& names) {
    // The shortest path accepted is a drive root such as "C:\"; the loop below then does not run
    // and the drive is the only item.
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return E_INVALIDARG;
    names = {DriveItemName(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))))};
    std::string reached = names.front();
    // For "C:\WINDOWS\Start Menu\Programs", start is 3, 11 and 22, one component each; then it is
    // 31, past the size of 30, and the loop ends.
    for (size_t start = 3; start < path.size();) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        std::string probe = ChildPath(reached, path.substr(start, end - start));
        WIN32_FIND_DATAA entry;
        // Searching for a name without wildcards yields that one entry, whose cFileName has the
        // stored spelling.
        HANDLE search = FindFirstFileA(probe.c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
        FindClose(search);
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
        names.emplace_back(entry.cFileName);
        reached = ChildPath(reached, entry.cFileName);
        start = end + 1;
    }
    return S_OK;
}

}  // namespace
}  // namespace w95::shell

// The new folder starts with a reference count of 1, which belongs to the caller.
extern "C" HRESULT WINAPI SHGetDesktopFolder(LPSHELLFOLDER* ppshf) {
    if (!ppshf) return E_INVALIDARG;
    *ppshf = new (std::nothrow) w95::shell::ShellFolder("");
    return *ppshf ? S_OK : E_OUTOFMEMORY;
}

extern "C" HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int nFolder, LPITEMIDLIST* ppidl) {
    if (!ppidl) return E_INVALIDARG;
    *ppidl = nullptr;
    // The Programs folder is the only special folder served here.
    if (nFolder != CSIDL_PROGRAMS) return E_INVALIDARG;
    char windows[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    // On success the length excludes the NUL; for a buffer that is too small it is the size
    // needed. A value of sizeof windows or more therefore means that no path was stored.
    if (length == 0 || length >= sizeof windows) return E_FAIL;
    std::vector<std::string> names;
    if (HRESULT missing = w95::shell::ItemsOfFolder(std::string(windows) + w95::shell::kProgramsBelowWindows, names);
        FAILED(missing))
        return missing;
    *ppidl = w95::shell::MakeItemIdList(names);
    // Names taken from cFileName are far below an item's limit, so null here means that memory ran
    // out. The list comes from the shell allocator, and the caller frees it there.
    return *ppidl ? S_OK : E_OUTOFMEMORY;
}

extern "C" BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath) {
    if (!pszPath) return FALSE;
    // Emptied first, so that a failure below leaves an empty string behind.
    pszPath[0] = '\0';
    std::vector<std::string> names;
    std::string path;
    if (!w95::shell::ReadItemNames(pidl, names) || !w95::shell::PathOfItems("", names, path)) return FALSE;
    // An empty path is the desktop, which has no place in the file system. The caller's buffer
    // must hold MAX_PATH characters, the NUL included.
    if (path.empty() || path.size() >= MAX_PATH) return FALSE;
    std::memcpy(pszPath, path.c_str(), path.size() + 1);
    return TRUE;
}
