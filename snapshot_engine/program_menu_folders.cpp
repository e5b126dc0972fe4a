#include "program_menu_folders.h"

#include <string>
#include <vector>

#include <win32/win32.h>

#include "MwCore32.h"
#include "folder_gathering.h"

namespace {

constexpr const char* kModuleName = "qvcomp32.dll";
constexpr const char* kListFileName = "qvfolder.ini";
constexpr const char* kFoldersSection = "Folders";
constexpr const char* kListedValue = "QV";
constexpr int kHiddenListId = 786;
// Holds any gathered path (they fit MAX_PATH) with room to spare. The key names are read
// into a buffer of the same size, so that the first remaining key is never cut short.
constexpr DWORD kKeyBufferSize = 355;

// Kept for the life of the library once had.
IMalloc* g_pShellMalloc = nullptr;

HWND CreateHiddenList(HWND hWnd, HINSTANCE hInstance) {
    HWND list = CreateWindowExA(0, "listbox", "", WS_CHILD | LBS_SORT, 0, 0, 2, 2, hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHiddenListId)), hInstance, nullptr);
    if (!list) return nullptr;
    ShowWindow(list, SW_HIDE);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    return list;
}

std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0) continue;
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        items.push_back(text);
    }
    return items;
}

// The folders under Programs, in the list box's sorted order. False when the Programs
// folder cannot be had (`result` then says why).
bool GatherProgramFolders(HWND hWnd, HINSTANCE hInstance, IShellFolder* desktop, std::vector<std::string>& folders,
                          int& result) {
    LPITEMIDLIST programs = nullptr;
    result = kNoFolderChange;
    if (FAILED(SHGetSpecialFolderLocation(hWnd, CSIDL_PROGRAMS, &programs))) return false;
    void* bound = nullptr;
    HWND list = nullptr;
    // A Programs folder that vanished since its location was had is as good as missing:
    // gathering nothing would make every listed folder look removed.
    if (SUCCEEDED(desktop->BindToObject(programs, nullptr, IID_IShellFolder, &bound))) {
        auto* folder = static_cast<IShellFolder*>(bound);
        list = CreateHiddenList(hWnd, hInstance);
        if (list) {
            GatherFolderTree({hWnd, list, g_pShellMalloc}, desktop, folder, programs);
            folders = ListItems(list);
            DestroyWindow(list);
        } else {
            result = kFolderShellUnavailable;
        }
        folder->Release();
    }
    g_pShellMalloc->Free(programs);
    return list != nullptr;
}

bool ListFilePath(std::string& path) {
    char directory[MAX_PATH];
    if (!MwGetModuleDirectory(kModuleName, directory, sizeof directory, 1)) return false;
    path = std::string(directory) + kListFileName;
    return path.size() < MAX_PATH;
}

// The first gathered folder the file does not list (kFolderInstalled), else the first
// listed one that was not gathered (kFolderRemoved). Deletes the keys it found.
int FindFolderChange(LPCSTR file, const std::vector<std::string>& folders, std::string& changed) {
    if (!MwFileExists(file)) return kNoFolderChange;
    char value[kKeyBufferSize];
    for (const std::string& folder : folders) {
        if (GetPrivateProfileStringA(kFoldersSection, folder.c_str(), "", value, sizeof value, file) == 0) {
            changed = folder;
            return kFolderInstalled;
        }
        WritePrivateProfileStringA(kFoldersSection, folder.c_str(), nullptr, file);
    }
    char keys[kKeyBufferSize];
    if (GetPrivateProfileStringA(kFoldersSection, nullptr, "", keys, sizeof keys, file) == 0) return kNoFolderChange;
    changed = keys;  // the first remaining key
    return kFolderRemoved;
}

void RewriteFolderList(LPCSTR file, const std::vector<std::string>& folders) {
    WritePrivateProfileStringA(kFoldersSection, nullptr, nullptr, file);
    for (const std::string& folder : folders)
        WritePrivateProfileStringA(kFoldersSection, folder.c_str(), kListedValue, file);
    // The monitor and the snapshot taker are different processes: each must see the
    // other's list.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

// The part after the last backslash, cut to fit the caller's MAX_PATH characters.
void CopyLastComponent(const std::string& path, char* output) {
    size_t slash = path.rfind('\\');
    std::string name = slash == std::string::npos ? "" : path.substr(slash + 1);
    lstrcpynA(output, name.c_str(), MAX_PATH);
}

}  // namespace

extern "C" int WINAPI GatherProgramMenuFolders(HWND hWnd, HINSTANCE hInstance, char* lpszFolder, int nMode) {
    if (!g_pShellMalloc && FAILED(SHGetMalloc(&g_pShellMalloc))) {
        g_pShellMalloc = nullptr;
        return kFolderShellUnavailable;
    }
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return kFolderShellUnavailable;
    std::vector<std::string> folders;
    int result = kNoFolderChange;
    std::string file;
    if (GatherProgramFolders(hWnd, hInstance, desktop, folders, result) && ListFilePath(file)) {
        std::string changed;
        if (nMode == 1) result = FindFolderChange(file.c_str(), folders, changed);
        if (result != kNoFolderChange && lpszFolder) CopyLastComponent(changed, lpszFolder);
        RewriteFolderList(file.c_str(), folders);
    }
    desktop->Release();
    return result;
}
