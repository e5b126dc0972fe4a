/*
 * Implements a folder's three operations on top of its path. Item lists passed in are relative to
 * this folder, and ItemPath turns them into full paths before anything else is done with them.
 * Binding creates a further folder object for such a path, while enumerating wraps a finished
 * listing in an ItemEnumerator.
 */
#include "shell32/shell_folder.h"

#include <cstring>
#include <new>
#include <vector>

#include <win32/errors.h>
#include <win32/kernel.h>

#include "shell32/folder_listing.h"
#include "shell32/item_enumerator.h"
#include "shell32/item_id_list.h"
#include "shell32/namespace_path.h"

namespace w95::shell {
namespace {

// The path of a relative item list below `folderPath`; E_INVALIDARG for a malformed list.
HRESULT ItemPath(const std::string& folderPath, LPCITEMIDLIST pidl, std::string& path) {
    std::vector<std::string> names;
    if (!ReadItemNames(pidl, names) || !PathOfItems(folderPath, names, path)) return E_INVALIDARG;
    return S_OK;
}

// The last component of a path: "Programs" of "C:\...\Programs", "C:\" of a drive.
std::string LastName(const std::string& path) {
    // The shortest path below a drive, such as "C:\A", has four characters, so anything up to
    // three is a drive or the desktop.
    if (path.size() <= 3) return path;
    return path.substr(path.find_last_of('\\') + 1);
}

}  // namespace

HRESULT ShellFolder::BindToObject(LPCITEMIDLIST pidl, void* pbcReserved, REFIID riid, void** ppvOut) {
    if (!ppvOut) return E_POINTER;
    *ppvOut = nullptr;
    if (pbcReserved) return E_INVALIDARG;
    // A folder pointer also serves as IUnknown, so both are accepted; other interfaces are refused
    // before the disk is touched.
    if (!IsEqualIID(riid, IID_IShellFolder) && !IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
    std::string path;
    if (HRESULT invalid = ItemPath(m_path, pidl, path); FAILED(invalid)) return invalid;
    if (path == m_path) return E_INVALIDARG;  // an empty list names no item
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return HRESULT_FROM_WIN32(GetLastError());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return HRESULT_FROM_WIN32(ERROR_DIRECTORY);
    // The first reference comes with the object and passes to the caller, so no AddRef is needed.
    ShellFolder* folder = new (std::nothrow) ShellFolder(path);
    if (!folder) return E_OUTOFMEMORY;
    *ppvOut = static_cast<IShellFolder*>(folder);
    return S_OK;
}

HRESULT ShellFolder::EnumObjects(HWND, DWORD grfFlags, IEnumIDList** ppenumIDList) {
    if (!ppenumIDList) return E_POINTER;
    *ppenumIDList = nullptr;
    std::vector<std::string> names;
    // The names are complete before the enumerator exists, so it needs nothing from this folder
    // later.
    if (HRESULT listed = ListFolder(m_path, grfFlags, names); FAILED(listed)) return listed;
    *ppenumIDList = new (std::nothrow) ItemEnumerator(std::move(names));
    return *ppenumIDList ? S_OK : E_OUTOFMEMORY;
}

HRESULT ShellFolder::GetDisplayNameOf(LPCITEMIDLIST pidl, DWORD uFlags, LPSTRRET lpName) {
    if (!lpName) return E_POINTER;
    std::string path;
    // An empty list is accepted here, unlike in BindToObject, and names the folder itself.
    if (HRESULT invalid = ItemPath(m_path, pidl, path); FAILED(invalid)) return invalid;
    // For the item "WINDOWS" in "C:\", SHGDN_FORPARSING alone gives "C:\WINDOWS"; together with
    // SHGDN_INFOLDER it gives "WINDOWS".
    bool fullPath = (uFlags & SHGDN_FORPARSING) && !(uFlags & SHGDN_INFOLDER);
    std::string name = fullPath ? path : LastName(path);
    // The name must leave room for its NUL in the fixed buffer.
    if (name.size() >= sizeof lpName->cStr) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    // Tells the caller that the text lies in the structure itself, so there is no string to free.
    lpName->uType = STRRET_CSTR;
    std::memcpy(lpName->cStr, name.c_str(), name.size() + 1);
    return S_OK;
}

}  // namespace w95::shell
